#pragma once
// The installer's only window: one label and the OK button that installs.
#include "Forms.h"
#include "Payload.h"
#include "SingleInstance.h"

#include <memory>
#include <string>

inline constexpr const char* kOpravaTitle = "Oprava Tarvena Zeměpis";
// The token geotarv holds while it runs; each program refuses to start while the other runs.
inline constexpr const char* kSharedToken = "Tarvena Zeměpis";

inline constexpr const char* kQuizRunsMessage =
    "Prosím ukončete program Tarvena Zeměpis, aby mohla být provedena oprava. Poté opakujte "
    "stisk tlačítka OK.";
inline constexpr const char* kNoConfigurationMessage =
    "Nelze najít inicializační soubor Tarveny. Program Tarvena Zeměpis není nainstalován a nelze "
    "jej proto opravit.";
inline constexpr const char* kNotInstalledMessage =
    "Program Tarvena Zeměpis není nainstalován a nelze jej proto opravit.";
inline constexpr const char* kSuccessMessage =
    "Oprava programu Tarvena Zeměpis úspěšně nahradila původní verzi programu.";
inline constexpr const char* kChooseFolderPrompt =
    "Nebyl nalezen soubor 'geotarv.exe', vyberte složku, kam chcete program nahrát:";
inline constexpr const char* kDamagedPayloadMessage =
    "Oprava je poškozená: program, který má nainstalovat, nelze přečíst. Stáhněte si opravu "
    "znovu. Nainstalovaný program Tarvena Zeměpis zůstal beze změny.";

// The size of the window's inside (the system adds its title bar and border).
inline constexpr int kOpravaWidth = 203;
inline constexpr int kOpravaHeight = 63;

class TwndOprava : public TForm {
  public:
    explicit TwndOprava(TComponent* owner);

    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    std::string InstallDir;

    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);

  private:
    void EndInstaller();
    std::unique_ptr<NamedToken> token_;
};

extern TwndOprava* wndOprava;

// The program the window installs (Oprava: its own embedded one; tests: their own).
void SetCarriedProgram(const installer::Payload& payload);

// The program entry on a given backend: title, window, message loop. Returns the exit code.
int OpravaMain(std::unique_ptr<Backend> backend, const installer::Payload& payload);
