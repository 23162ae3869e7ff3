#include "SetupLogic.h"

#include "Cp1250.h"
#include "GameKinds.h"

namespace setup {

namespace {

bool Printable(std::uint8_t kind) {
    const TGameKindInfo* info = FindGameKind(kind);
    return info && info->PrintExport;
}

bool ContinueWanted(TSetupEvent event, const TSetupChoices& choices) {
    return choices.KindChosen && choices.ChosenCount != 0 && NameGiven(event, choices.Name);
}

} // namespace

bool NameGiven(TSetupEvent event, std::string_view typed) {
    if (event == TSetupEvent::NameTyped) return !utf8::Trim(typed).empty();
    return !typed.empty();
}

TSetupButtons ButtonsAfter(TSetupEvent event, const TSetupChoices& choices) {
    const bool continueWanted = ContinueWanted(event, choices);
    const bool printWanted =
        choices.KindChosen && choices.ChosenCount != 0 && Printable(choices.GameKind);
    TSetupButtons buttons;
    if (event == TSetupEvent::NameTyped) {
        if (continueWanted) {
            buttons.Pokr = TSwitch::On;
        } else {
            buttons.Pokr = TSwitch::Off;
            buttons.Tisk = printWanted ? TSwitch::On : TSwitch::Off;
        }
        return buttons;
    }
    if (continueWanted) buttons.Pokr = TSwitch::On;
    if (!Printable(choices.GameKind)) {
        buttons.Tisk = TSwitch::Off;
    } else if (printWanted) {
        buttons.Tisk = TSwitch::On;
    }
    return buttons;
}

std::string PupilNameAfterTyping(const TSetupChoices& choices) {
    if (ContinueWanted(TSetupEvent::NameTyped, choices)) return std::string(choices.Name);
    return utf8::Trim(choices.Name);
}

} // namespace setup
