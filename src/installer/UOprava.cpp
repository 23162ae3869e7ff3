#include "UOprava.h"

#include "Exception.h"
#include "InstallLogic.h"
#include "MessageBoxFlags.h"
#include "SystemFolder.h"

TwndOprava* wndOprava = nullptr;

namespace {
installer::Payload carried;
} // namespace

void SetCarriedProgram(const installer::Payload& payload) {
    carried = payload;
}

TwndOprava::TwndOprava(TComponent* owner) : TForm(owner) {
    Name = "wndOprava";
    SetCaption("Tarvena - Zeměpis");
    // The window system draws the title bar with its close box around the form.
    BorderStyle = TBorderStyle::bsNone;
    Position = TPosition::poScreenCenter;
    SetClientSize(kOpravaWidth, kOpravaHeight);
    SetColor(clBtnFace);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    KeyPreview = true;

    Label1 = Make<TLabel>("Label1");
    Label1->SetBounds(8, 8, 184, 13);
    Label1->Font().Assign(Font());
    Label1->SetCaption("Nainstalovat opravu Tarvena - Zeměpis");

    Button1 = Make<TButton>("Button1");
    Button1->SetBounds(120, 32, 75, 25);
    Button1->Font().Assign(Font());
    Button1->SetCaption("OK");
    Button1->Default = true;
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };

    OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TwndOprava::EndInstaller() {
    Hide();
    Application->Terminate();
}

void TwndOprava::FormCreate(TObject*) {
    bool quizRuns = false;
    try {
        token_ = NamedToken::Create(kSharedToken, quizRuns);
    } catch (const Exception&) {
        // No token can be made at all (an unusable runtime folder): the check is
        // lost, not the installer; the write itself never leaves a broken program.
    }
    if (quizRuns) {
        Application->MessageBox(kQuizRunsMessage, kOpravaTitle, MB_ICONERROR);
        EndInstaller();
    }
}

void TwndOprava::Button1Click(TObject*) {
    using installer::Installation;
    const Installation found = installer::FindInstallation(SystemFolder());
    if (found.state == Installation::State::NoConfiguration) {
        Application->MessageBox(kNoConfigurationMessage, kOpravaTitle, MB_ICONERROR);
        return EndInstaller();
    }
    if (found.state == Installation::State::NotInstalled) {
        Application->MessageBox(kNotInstalledMessage, kOpravaTitle, MB_ICONERROR);
        return EndInstaller();
    }
    // A damaged installer must not cost the pupil a working program.
    if (!installer::Intact(carried)) {
        Application->MessageBox(kDamagedPayloadMessage, kOpravaTitle, MB_ICONERROR);
        return EndInstaller();
    }
    InstallDir = found.installDir;
    if (!installer::ProgramExists(InstallDir)) {
        InstallDir.clear();
        auto chosen = Application->SelectDirectory(kChooseFolderPrompt, "", "");
        if (!chosen) return; // cancelled: nothing changed, the window stays
        InstallDir = *chosen + "\\";
    }
    // A failed write raises the file error, shown by the application's error box;
    // the old program is still in place and the window stays for another try.
    installer::ReplaceProgram(InstallDir, carried);
    Application->MessageBox(kSuccessMessage, kOpravaTitle, MB_ICONINFORMATION);
    installer::RemoveStaleBackup(InstallDir);
    Close();
}

int OpravaMain(std::unique_ptr<Backend> backend, const installer::Payload& payload) {
    SetCarriedProgram(payload);
    InitToolkit(std::move(backend));
    // The desktop is the window: exactly the form's size.
    Application->GetBackend().SetMode({kOpravaWidth, kOpravaHeight, 32});
    Application->Title = kOpravaTitle;
    wndOprava = nullptr;
    Application->CreateForm(wndOprava);
    if (!Application->Terminated()) Application->Run();
    wndOprava = nullptr;
    ShutdownToolkit();
    return 0;
}
