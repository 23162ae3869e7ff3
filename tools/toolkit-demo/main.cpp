// toolkit-demo: the demonstration form in a real window.
//
//   toolkit-demo [--windowed] [--state FILE] [--box-first]
//
// It switches the (virtual) display to 640×480 as the quiz does, shows the
// form and runs until Esc or the window is closed. --state writes what happened
// (DemoState) to FILE after every change, for the end-to-end test; --box-first
// shows a message box before any window exists.
#include "DemoForm.h"
#include "MessageBoxFlags.h"
#include "backend/sdl/SdlBackend.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {
void WriteState(const std::string& path, const std::string& text) {
    // Written aside and renamed, so a reader never sees half a file.
    const std::string temp = path + ".tmp";
    if (FILE* f = std::fopen(temp.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        std::rename(temp.c_str(), path.c_str());
    }
}
} // namespace

int main(int argc, char** argv) {
    SdlOptions options;
    options.title = TDemoForm::kTitle;
    std::string statePath;
    bool boxFirst = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--windowed"))
            options.fullscreen = false;
        else if (!std::strcmp(argv[i], "--box-first"))
            boxFirst = true;
        else if (!std::strcmp(argv[i], "--state") && i + 1 < argc)
            statePath = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--windowed] [--state FILE] [--box-first]\n", argv[0]);
            return 2;
        }
    }

    std::unique_ptr<Backend> sdl;
    try {
        sdl = CreateSdlBackend(options);
    } catch (const ENoDisplay& e) {
        std::fprintf(stderr, "%s: no display to open a window on (%s)\n", argv[0],
                     e.Message().c_str());
        return 1;
    }
    InitToolkit(std::move(sdl));
    std::string extra;
    auto report = [&](const DemoState& s) {
        if (!statePath.empty()) WriteState(statePath, s.Serialise() + extra);
    };
    if (boxFirst) {
        const int answer = Application->MessageBox("Okno ještě není.", TDemoForm::kBoxCaption,
                                                   MB_OK | MB_ICONINFORMATION);
        extra += "firstBox=" + std::to_string(answer) + "\n";
    }

    Backend& backend = Application->GetBackend();
    const DisplayMode saved = backend.CurrentMode();
    const DisplayMode wanted{640, 480, 16};
    const bool switched = backend.TestMode(wanted);
    if (switched) {
        backend.SetMode(wanted);
    } else {
        Application->MessageBox(TDemoForm::kGraphicsCardText, TDemoForm::kBoxCaption, MB_ICONERROR);
    }
    extra += "switched=" + std::to_string(switched) + "\n";

    TDemoForm* form = nullptr;
    Application->CreateForm(form);
    form->KeyPreview = true;
    form->OnKeyPress = [form](TObject*, char32_t& key) {
        if (key == 27) form->Close();
    };
    form->OnState = report;
    form->Show();
    form->Repaint(); // the first frame is on the screen before anyone is told so
    form->MarkShown();
    Application->Run();

    if (switched) backend.SetMode(saved);
    ShutdownToolkit();
    return 0;
}
