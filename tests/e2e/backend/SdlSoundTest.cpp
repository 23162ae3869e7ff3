#include "backend/sdl/SdlSound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An 8-bit mono wave file of `ms` milliseconds of a square tone.
void WriteWave(const fs::path& path, int ms, int rate = 22050) {
    const std::uint32_t samples = static_cast<std::uint32_t>(rate) * ms / 1000;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + samples);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate); // bytes per second
    u16(1);
    u16(8);
    f.write("data", 4);
    u32(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        f.put(static_cast<char>((i / 50) % 2 ? 200 : 56));
}

// The queue's size in device bytes for `ms` milliseconds.
std::uint32_t DeviceBytes(int ms) {
    return 44100u * 4u * ms / 1000u;
}

class SdlSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("tarvena-sound-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        WriteWave(dir_ / "long.wav", 1000);
        WriteWave(dir_ / "short.wav", 100);
        std::ofstream(dir_ / "broken.wav", std::ios::binary) << "RIFF....WAVEnonsense";
        // What a shared installation folder may hold under a sound's name.
        ::mkfifo((dir_ / "fifo.wav").c_str(), 0666);
        fs::create_symlink("/dev/zero", dir_ / "zero.wav");
        fs::create_directory(dir_ / "folder.wav");
    }
    void TearDown() override {
        fs::remove_all(dir_);
        ::unsetenv("SDL_AUDIODRIVER");
    }
    std::string File(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(SdlSoundTest, ANewSoundCutsOffTheOneThatPlays) {
    SdlSound sound;
    sound.Play(File("long.wav"), 0);
    ASSERT_TRUE(sound.DeviceOpen());
    EXPECT_GT(sound.QueuedBytes(), DeviceBytes(500));
    sound.Play(File("short.wav"), 10);
    EXPECT_GT(sound.QueuedBytes(), 0u);
    EXPECT_LE(sound.QueuedBytes(), DeviceBytes(100) + 64);
}

TEST_F(SdlSoundTest, AMissingBrokenOrHostileFileIsSilentAndStopsTheSoundThatPlays) {
    SdlSound sound;
    for (const char* name : {"missing.wav", "broken.wav", "fifo.wav", "zero.wav", "folder.wav"}) {
        sound.Play(File("long.wav"), 0);
        ASSERT_GT(sound.QueuedBytes(), 0u);
        EXPECT_NO_THROW(sound.Play(File(name), 10));
        EXPECT_EQ(sound.QueuedBytes(), 0u) << name;
    }
}

TEST_F(SdlSoundTest, PathsAreFoundWithBackslashesAndInAnyLetterCase) {
    SdlSound sound;
    sound.Play(dir_.string() + "\\LONG.WAV", 0);
    EXPECT_GT(sound.QueuedBytes(), 0u);
}

// What a piece of code wrote to standard error.
template <class F> std::string Stderr(const fs::path& file, F f) {
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 2);
    ::close(out);
    f();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// No driver at all, and (on a machine without a sound card) a driver whose
// device cannot be opened: the probe happens once, says so in one line, and
// every later sound is silent without another word.
TEST_F(SdlSoundTest, WithoutAnAudioDeviceEverythingIsSilentAfterOneNotice) {
    for (const char* driver : {"no-such-driver", "alsa"}) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        SdlSound sound;
        bool opened = false;
        const std::string said = Stderr(dir_ / "stderr.txt", [&] {
            for (int i = 0; i < 5; ++i) {
                EXPECT_NO_THROW(sound.Play(File(i % 2 ? "short.wav" : "long.wav"), i * 3000));
                opened = opened || sound.DeviceOpen();
                sound.Tidy(i * 3000 + 2999);
            }
        });
        if (opened) continue; // this machine can play sounds with that driver
        EXPECT_FALSE(sound.Available()) << driver;
        EXPECT_FALSE(sound.NextTidy()) << driver;
        EXPECT_EQ(said, "Zvukové zařízení není k dispozici, zvuky jsou vypnuté.\n") << driver;
    }
}

TEST_F(SdlSoundTest, TheDeviceClosesAWhileAfterTheLastSoundEnds) {
    SdlSound sound;
    EXPECT_FALSE(sound.NextTidy()); // nothing open, nothing to wake up for
    sound.Play(File("short.wav"), 1000);
    ASSERT_TRUE(sound.NextTidy());
    const std::uint32_t closeAt = *sound.NextTidy();
    EXPECT_EQ(closeAt, 1000u + 100u + SdlSound::kGraceMs);
    sound.Tidy(closeAt - 1);
    EXPECT_TRUE(sound.DeviceOpen());
    // The dummy device plays in real time; give it the tenth of a second.
    for (int i = 0; i < 100 && sound.QueuedBytes() > 0; ++i)
        SDL_Delay(10);
    sound.Tidy(closeAt);
    EXPECT_FALSE(sound.DeviceOpen());
    EXPECT_FALSE(sound.NextTidy());
    sound.Play(File("short.wav"), 5000); // and opens again for the next one
    EXPECT_TRUE(sound.DeviceOpen());
}

} // namespace
