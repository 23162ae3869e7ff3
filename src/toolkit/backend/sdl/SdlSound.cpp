#include "SdlSound.h"

#include "Exception.h"
#include "Files.h"
#include "Paths.h"
#include "Ticks.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

SdlSound::~SdlSound() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// The sound system's own complaints about a missing device (several lines per
// attempt) are no news to the pupil; the probe says it once, plainly.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
#ifdef _WIN32
        const int null = ::open("NUL", O_WRONLY);
#else
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
#endif
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

} // namespace

void SdlSound::GiveUp() {
    init_ = Init::Unavailable;
    std::fprintf(stderr, "Zvukové zařízení není k dispozici, zvuky jsou vypnuté.\n");
}

bool SdlSound::EnsureDevice() {
    if (init_ == Init::Unavailable) return false;
    if (init_ == Init::Ready && device_) return true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    {
        const QuietStderr quiet;
        if (init_ == Init::NotTried) {
            subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            init_ = subsystem_ ? Init::Ready : Init::Unavailable;
        }
        if (init_ == Init::Ready)
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    }
    // Tried once: a machine without sound stays silent without retrying at each click.
    if (init_ != Init::Ready || !device_) {
        GiveUp();
        return false;
    }
    return true;
}

void SdlSound::Play(const std::string& path, std::uint32_t now) {
    if (device_) SDL_ClearQueuedAudio(device_);
    const auto file = paths::Resolve(path);
    if (!file) return;

    // Read under the installation's file rule (a regular file of sane size,
    // never blocking on a FIFO), then decoded from memory.
    std::vector<std::uint8_t> wave;
    try {
        wave = files::ReadAll(*file, files::MaxPicture);
    } catch (const Exception&) {
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    if (!rw) return;
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &data, &length)) return;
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
