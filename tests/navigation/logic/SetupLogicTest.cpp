// The rule that switches the setup screen's continue and print buttons, for
// every event against the choices it meets.
#include "SetupLogic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using setup::TSetupButtons;
using setup::TSetupChoices;
using setup::TSetupEvent;
using setup::TSwitch;

constexpr auto Kind = TSetupEvent::KindClicked;
constexpr auto Count = TSetupEvent::CountClicked;
constexpr auto Typed = TSetupEvent::NameTyped;
constexpr auto Keep = TSwitch::Keep;
constexpr auto On = TSwitch::On;
constexpr auto Off = TSwitch::Off;

struct ButtonCase {
    const char* what;
    TSetupEvent event;
    bool kindChosen;
    int gameKind;
    int count;
    const char* name;
    TSwitch pokr, tisk;
};

TEST(SetupLogic, ButtonsFollowTheChoicesForEveryEvent) {
    const ButtonCase cases[] = {
        // A click never switches continue off; typing does.
        {"kind, no count yet", Kind, true, 1, 0, "Eva", Keep, Keep},
        {"kind with count and name", Kind, true, 1, 10, "Eva", On, On},
        {"kind with count, no name", Kind, true, 2, 5, "", Keep, On},
        {"unprintable kind with count and name", Kind, true, 4, 5, "Eva", On, Off},
        {"unprintable kind without count", Kind, true, 4, 0, "", Keep, Off},
        {"count, no kind yet", Count, false, 1, 10, "Eva", Keep, Keep},
        {"count, kind of an earlier topic only", Count, false, 4, 10, "Eva", Keep, Off},
        {"count with kind and name", Count, true, 3, 15, "Eva", On, On},
        {"count with kind, no name", Count, true, 2, 20, "", Keep, On},
        {"count with unprintable kind", Count, true, 4, 20, "Eva", On, Off},
        // Typing that switches continue on leaves print alone.
        {"name with kind and count", Typed, true, 1, 10, "E", On, Keep},
        {"name with unprintable kind and count", Typed, true, 4, 10, "E", On, Keep},
        {"name without count", Typed, true, 1, 0, "Eva", Off, Off},
        {"name without kind", Typed, false, 1, 10, "Eva", Off, Off},
        {"name deleted with kind and count", Typed, true, 2, 5, "", Off, On},
        {"name deleted with unprintable kind", Typed, true, 4, 5, "", Off, Off},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TSetupChoices choices{c.kindChosen, static_cast<std::uint8_t>(c.gameKind),
                                    static_cast<std::uint8_t>(c.count), c.name};
        EXPECT_EQ(setup::ButtonsAfter(c.event, choices), (TSetupButtons{c.pokr, c.tisk}));
    }
}

TEST(SetupLogic, BlanksAloneAreANameForAClickButNotWhileTyping) {
    struct NameCase {
        const char* typed;
        bool whileTyping, onClick;
    };
    const NameCase cases[] = {
        {"", false, false},  {"   ", false, true},  {" \t", false, true},
        {"Eva", true, true}, {" Eva ", true, true}, {"Šárka", true, true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        EXPECT_EQ(setup::NameGiven(Typed, c.typed), c.whileTyping);
        EXPECT_EQ(setup::NameGiven(Kind, c.typed), c.onClick);
        EXPECT_EQ(setup::NameGiven(Count, c.typed), c.onClick);
    }

    const TSetupChoices blanks{true, 1, 10, "   "};
    EXPECT_EQ(setup::ButtonsAfter(Typed, blanks).Pokr, Off);
    EXPECT_EQ(setup::ButtonsAfter(Count, blanks).Pokr, On);
}

TEST(SetupLogic, PupilNameKeepsItsBlanksOnlyOnceItSwitchesContinueOn) {
    EXPECT_EQ(setup::PupilNameAfterTyping({true, 1, 10, " Eva "}), " Eva ");
    EXPECT_EQ(setup::PupilNameAfterTyping({true, 1, 0, " Eva "}), "Eva");
    EXPECT_EQ(setup::PupilNameAfterTyping({false, 1, 10, " Eva "}), "Eva");
    EXPECT_EQ(setup::PupilNameAfterTyping({true, 1, 10, "   "}), "");
}

} // namespace
