#pragma once
// When the setup screen's continue and print buttons switch on and off, without
// the screen: the screen tells what the pupil just did and what is chosen, and
// gets back what each button should do.
#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

// What the pupil just did on the setup screen.
enum class TSetupEvent : std::uint8_t { KindClicked, CountClicked, NameTyped };

// What a button does: stays as it is, switches on (animated, nothing when it
// is on already) or switches off.
enum class TSwitch : std::uint8_t { Keep, On, Off };

// The choices after the event has been taken in.
struct TSetupChoices {
    bool KindChosen = false;      // GameKind belongs to this setup
    std::uint8_t GameKind = 0;    // may be left from an earlier topic
    std::uint8_t ChosenCount = 0; // 0: no count chosen yet
    std::string_view Name;        // the name field exactly as typed
};

struct TSetupButtons {
    TSwitch Pokr = TSwitch::Keep;
    TSwitch Tisk = TSwitch::Keep;
    bool operator==(const TSetupButtons&) const = default;
};

// Typing tests the name with blanks removed; a click on a kind or a count tests
// it as typed. So a name of blanks alone does not switch continue on while it
// is typed, but does once a kind or count is clicked afterwards.
bool NameGiven(TSetupEvent event, std::string_view typed);

// Continue is on once a kind, a count and a name are given; only typing
// switches it off again. Print is on once a printable kind and a count are
// given, whatever the name; an unprintable kind switches it off. Typing that
// switches continue on leaves print as it is.
TSetupButtons ButtonsAfter(TSetupEvent event, const TSetupChoices& choices);

// PupilName after typing: the name without blanks, but as typed (blanks kept)
// once it switches continue on.
std::string PupilNameAfterTyping(const TSetupChoices& choices);

} // namespace setup
