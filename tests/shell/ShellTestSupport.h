#pragma once
// Helpers of the shell tests: temporary folders, environment variables, small
// picture and cursor files, a toolkit session on the headless backend, and a
// backend that records a whole run of the program for inspection afterwards.
#include "Forms.h"
#include "HeadlessBackend.h"
#include "Robot.h"

#include "BmpWriter.h"
#include "HeadlessSession.h"
#include "TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shelltest {

namespace fs = std::filesystem;

// Sets an environment variable for the lifetime of the guard.
class EnvGuard {
  public:
    EnvGuard(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

using testbmp::Bmp24;
using testbmp::PutLe;

inline void WriteBmp(const fs::path& p, int w, int h, TColor c) {
    WriteFile(p, Bmp24(w, h, [c](int, int) { return c; }));
}

// A Windows cursor file holding one 32×32 monochrome image: the left half black,
// the right half white, no transparent pixels, with the given hot spot.
inline std::string Cur32(int hotX, int hotY) {
    const int w = 32, h = 32;
    const int maskStride = 4; // 32 one-bit pixels, already a multiple of four bytes
    std::string image;
    PutLe(image, 40, 4);
    PutLe(image, w, 4);
    PutLe(image, h * 2, 4); // colour and mask bitmaps together
    PutLe(image, 1, 2);
    PutLe(image, 1, 2);
    PutLe(image, 0, 4);
    PutLe(image, (maskStride * h) * 2, 4);
    PutLe(image, 0, 4);
    PutLe(image, 0, 4);
    PutLe(image, 2, 4);
    PutLe(image, 0, 4);
    PutLe(image, 0x000000, 4); // palette: black, white
    PutLe(image, 0xFFFFFF, 4);
    for (int y = 0; y < h; ++y) { // colour bits: right half white
        image += std::string("\x00\x00\xFF\xFF", 4);
    }
    for (int y = 0; y < h; ++y)
        image += std::string(maskStride, '\0'); // mask: all opaque

    std::string s;
    PutLe(s, 0, 2);
    PutLe(s, 2, 2); // cursor
    PutLe(s, 1, 2);
    s.push_back(static_cast<char>(w));
    s.push_back(static_cast<char>(h));
    s.push_back(0);
    s.push_back(0);
    PutLe(s, hotX, 2);
    PutLe(s, hotY, 2);
    PutLe(s, static_cast<std::uint32_t>(image.size()), 4);
    PutLe(s, 6 + 16, 4);
    return s + image;
}

// What a run of the program left behind; filled while it runs and when the
// program destroys its backend at the end.
struct RunRecord {
    std::vector<HeadlessBackend::ShownBox> boxes;
    std::vector<DisplayMode> testedModes;
    std::vector<DisplayMode> setModes;
    std::vector<HeadlessBackend::PlayedSound> sounds;
    int presents = 0;
    int waits = 0; // calls of NextEvent: the program waited for input
    std::uint32_t lastTick = 0;
    bool runaway = false; // the loop did not end by itself
    bool backendDestroyed = false;

    std::vector<std::string> ErrorBoxTexts() const;
};

// A headless backend that hands a run's record to the test and lets it look at
// the program whenever the program waits for input or shows a message box.
class RecordingBackend : public HeadlessBackend {
  public:
    explicit RecordingBackend(RunRecord& record, DisplayMode start = {1024, 768, 32})
        : HeadlessBackend(start), rec_(record) {
        QuitWhenIdle = true;
    }
    ~RecordingBackend() override {
        rec_.boxes = shownBoxes;
        rec_.sounds = sounds;
        rec_.presents = PresentCount();
        rec_.lastTick = Ticks();
        rec_.backendDestroyed = true;
    }

    // Called each time the program waits for the next input.
    std::function<void(RecordingBackend&)> onWait;
    // Called before a message box is answered.
    std::function<void(RecordingBackend&, const std::string& text)> onBox;

    std::optional<InputEvent> NextEvent(std::optional<std::uint32_t> deadline) override {
        ++rec_.waits;
        if (rec_.waits > 50000) { // a loop that never ends on its own
            rec_.runaway = true;
            InputEvent quit;
            quit.type = InputEvent::Type::Quit;
            return quit;
        }
        if (onWait) onWait(*this);
        return HeadlessBackend::NextEvent(deadline);
    }
    bool TestMode(const DisplayMode& m) override {
        rec_.testedModes.push_back(m);
        return HeadlessBackend::TestMode(m);
    }
    void SetMode(const DisplayMode& m) override {
        rec_.setModes.push_back(m);
        HeadlessBackend::SetMode(m);
    }
    int MessageBoxShown(const std::string& text, const std::string& caption,
                        unsigned flags) override {
        if (onBox) onBox(*this, text);
        return HeadlessBackend::MessageBoxShown(text, caption, flags);
    }

  private:
    RunRecord& rec_;
};

// A media root and installation folder with every file the program asks for at
// start: title and help pages (each a known colour), the hint pieces, and a
// 24-bit picture for every other path the screens load when they are created.
struct Installation {
    fs::path media; // CD
    fs::path hd;    // HD
    // Which form asked for a picture when the screens were created (paths
    // relative to the media root, as the program writes them).
    std::vector<std::pair<std::string, std::string>> screenPictures; // (path, form)
};

// Colours of the pictures written on purpose (all exact on a 16-bit display).
inline constexpr TColor kTitleColour = RGB(255, 255, 0);
TColor HelpPageColour(int page);

// The installation shared by the tests of one build (made once, then checked).
const Installation& SharedInstallation();
// A private copy (hard links) that a test may change.
Installation CopyInstallation(const Installation& from, const fs::path& to);
// Writes TARVENA.INI naming the installation into `configHome`/tarvena.
void WriteConfiguration(const fs::path& configHome, const std::string& cd, const std::string& hd);

} // namespace shelltest
