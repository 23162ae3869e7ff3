#pragma once
// Wave files through SDL audio: one sound at a time, queued on a device that is
// opened on demand and closed again when it has been quiet for a while (an open
// device keeps an audio thread busy even while it plays silence).
// Nothing here ever fails loudly: without audio the program is simply silent.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

class SdlSound {
  public:
    SdlSound() = default;
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Starts the file at once, cutting off the sound that plays. A missing or
    // unreadable file, or no audio device, only stops the current sound.
    void Play(const std::string& path, std::uint32_t now);
    // The tick at which Tidy has something to do, if any.
    std::optional<std::uint32_t> NextTidy() const;
    // Closes the device once the last sound is over and the grace time passed.
    void Tidy(std::uint32_t now);

    bool DeviceOpen() const { return device_ != 0; }
    std::uint32_t QueuedBytes() const;
    // How long the device stays open after a sound ends (a quick next click
    // should not pay for opening it again).
    static constexpr std::uint32_t kGraceMs = 2000;

    // False once the device failed to open: the program then stays silent.
    bool Available() const { return init_ != Init::Unavailable; }

  private:
    bool EnsureDevice();
    void GiveUp(); // says once that sounds are off
    enum class Init { NotTried, Ready, Unavailable };
    Init init_ = Init::NotTried;
    bool subsystem_ = false; // SDL's audio started here (and is stopped again)
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::uint32_t closeAt_ = 0;
};
