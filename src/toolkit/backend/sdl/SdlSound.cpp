#include "SdlSound.h"

#include "Paths.h"
#include "Ticks.h"

#include <vector>

SdlSound::~SdlSound() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (init_ == Init::Ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::EnsureDevice() {
    if (init_ == Init::NotTried) {
        // Tried once: a machine without sound stays silent without retrying each click.
        init_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? Init::Ready : Init::Unavailable;
    }
    if (init_ != Init::Ready) return false;
    if (device_) return true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    return device_ != 0;
}

void SdlSound::Play(const std::string& path, std::uint32_t now) {
    if (device_) SDL_ClearQueuedAudio(device_);
    const auto file = paths::Resolve(path);
    if (!file) return;

    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file->c_str(), &wav, &data, &length)) return;
    if (!EnsureDevice()) {
        SDL_FreeWAV(data);
        return;
    }

    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, spec_.format,
                                        spec_.channels, spec_.freq);
    if (built < 0) {
        SDL_FreeWAV(data);
        return;
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                              (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::copy(data, data + length, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (built == 1 && SDL_ConvertAudio(&cvt) != 0) return;
    const Uint32 bytes = built == 1 ? static_cast<Uint32>(cvt.len_cvt) : length;

    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, buffer.data(), bytes) != 0) return;
    SDL_PauseAudioDevice(device_, 0);

    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec_.format) / 8 * spec_.channels;
    const std::uint32_t ms =
        frameBytes && spec_.freq
            ? static_cast<std::uint32_t>(std::uint64_t(bytes) / frameBytes * 1000 / spec_.freq)
            : 0;
    closeAt_ = now + ms + kGraceMs;
}

std::optional<std::uint32_t> SdlSound::NextTidy() const {
    if (!device_) return std::nullopt;
    return closeAt_;
}

void SdlSound::Tidy(std::uint32_t now) {
    if (!device_ || TickBefore(now, closeAt_)) return;
    if (SDL_GetQueuedAudioSize(device_) > 0) {
        closeAt_ = now + 250; // the device plays slower than the clock said; look again
        return;
    }
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

std::uint32_t SdlSound::QueuedBytes() const {
    return device_ ? SDL_GetQueuedAudioSize(device_) : 0;
}
