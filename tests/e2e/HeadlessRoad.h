#pragma once
// The whole program (GeotarvMain) on the headless backend, driven by a script
// that a robot plays once the message loop has shown the topic screen.
#include "Forms.h"
#include "HeadlessBackend.h"
#include "Program.h"
#include "RoadSupport.h"
#include "Robot.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace road {

// Sets an environment variable for the lifetime of the guard.
class EnvVar {
  public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// What a scripted run left behind; filled when the program destroys its backend.
struct ScriptedRun {
    int exitCode = -1;
    bool scriptRan = false;
    bool endedByItself = false; // the program had ended its loop when the script was over
    std::vector<HeadlessBackend::ShownBox> boxes;
    std::vector<HeadlessBackend::PlayedSound> sounds;
};

// Plays `script` at the first wait of the message loop after the main form is
// shown, as a pupil at the keyboard and mouse would; whatever the script reached,
// the program then ends.
class ScriptedBackend : public HeadlessBackend {
  public:
    ScriptedBackend(ScriptedRun& run, std::function<void(Robot&)> script)
        : HeadlessBackend({1024, 768, 32}), run_(run), script_(std::move(script)) {
        // Nothing scheduled and no deadline outside the script: the loop would spin.
        QuitWhenIdle = true;
    }
    ~ScriptedBackend() override {
        run_.boxes = shownBoxes;
        run_.sounds = sounds;
    }

    std::optional<InputEvent> NextEvent(std::optional<std::uint32_t> deadline) override {
        if (script_ && Application && Application->MainForm() &&
            Application->MainForm()->Visible()) {
            auto script = std::move(script_);
            script_ = nullptr;
            Robot robot(*this);
            script(robot);
            run_.scriptRan = true;
            run_.endedByItself = Application->Terminated();
            Application->Terminate();
        }
        return HeadlessBackend::NextEvent(deadline);
    }

  private:
    ScriptedRun& run_;
    std::function<void(Robot&)> script_;
};

// Runs the program on `installation` (its TARVENA.INI, its own one-copy token,
// the C locale and so the Czech date and time forms) with the script.
inline ScriptedRun RunScripted(const GeneratedInstallation& installation,
                               std::function<void(Robot&)> script) {
    EnvVar config("XDG_CONFIG_HOME", installation.ConfigHome());
    EnvVar runtime("XDG_RUNTIME_DIR", installation.RuntimeDir());
    EnvVar all("LC_ALL", "C.UTF-8");
    EnvVar lang("LANG", "C.UTF-8");
    ScriptedRun run;
    run.exitCode = GeotarvMain(std::make_unique<ScriptedBackend>(run, std::move(script)));
    return run;
}

// The screen a pupil sees on top: the help window above all, else the topmost
// visible form (the hint bubble and the black background aside).
inline std::string TopScreen() {
    if (!Screen) return {};
    TForm* help = Screen->FindForm("wndHelp");
    if (help && help->Visible()) return "wndHelp";
    const auto& forms = Screen->Forms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->Visible() && (*it)->Name != "wndHint" && (*it)->Name != "Podklad")
            return (*it)->Name;
    return {};
}

inline void Click(Robot& robot, Spot s) {
    robot.Click(s.x, s.y);
}

} // namespace road
