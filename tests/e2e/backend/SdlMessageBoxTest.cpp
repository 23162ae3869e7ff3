#include "backend/sdl/SdlMessageBox.h"
#include "MessageBoxFlags.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlMessageBoxTest, OkBoxAnswersOkToEnterEscAndClosing) {
    const MessageBoxLayout l = LayOutMessageBox("Hotovo.", MB_OK);
    ASSERT_EQ(l.buttons.size(), 1u);
    EXPECT_EQ(l.buttons[0].answer, IDOK);
    EXPECT_EQ(l.buttons[0].label, "OK");
    EXPECT_EQ(l.buttons[0].sdlFlags, Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                            SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT));
    EXPECT_EQ(l.closedAnswer, IDOK);
}

TEST(SdlMessageBoxTest, YesNoBoxOffersAnoThenNeWithEnterForYesAndEscForNo) {
    const MessageBoxLayout l = LayOutMessageBox("Opravdu?", MB_YESNO | MB_ICONQUESTION);
    ASSERT_EQ(l.buttons.size(), 2u);
    EXPECT_EQ(l.buttons[0].answer, IDYES);
    EXPECT_EQ(l.buttons[0].label, "Ano");
    EXPECT_EQ(l.buttons[0].sdlFlags, Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT));
    EXPECT_EQ(l.buttons[1].answer, IDNO);
    EXPECT_EQ(l.buttons[1].label, "Ne");
    EXPECT_EQ(l.buttons[1].sdlFlags, Uint32(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT));
    EXPECT_EQ(l.closedAnswer, IDNO); // closing the box is not a yes
    EXPECT_TRUE(l.sdlFlags & SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT);
}

TEST(SdlMessageBoxTest, IconFlagsMapToTheDialogKinds) {
    const std::pair<unsigned, Uint32> table[] = {
        {MB_OK, 0},
        {MB_ICONERROR, SDL_MESSAGEBOX_ERROR},
        {0x30, SDL_MESSAGEBOX_WARNING}, // the warning sign is its own value, not error|question
        {MB_ICONQUESTION, SDL_MESSAGEBOX_INFORMATION},
        {MB_ICONINFORMATION, SDL_MESSAGEBOX_INFORMATION},
        {MB_YESNO | MB_ICONERROR, SDL_MESSAGEBOX_ERROR},
    };
    const Uint32 kinds = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_INFORMATION;
    for (auto [flags, kind] : table)
        EXPECT_EQ(LayOutMessageBox("x", flags).sdlFlags & kinds, kind) << "flags " << flags;
}

TEST(SdlMessageBoxTest, LineBreaksInEitherOrderBecomeOneLineBreak) {
    const std::pair<std::string, std::string> table[] = {
        {"Grafická karta.\n\rBude uchováno.", "Grafická karta.\nBude uchováno."},
        {"a\r\nb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\n\nb", "a\n\nb"}, // an empty line stays
        {"a\r\n\r\nb", "a\n\nb"},
        {"konec\n\r", "konec\n"},
        {"bez zalomení", "bez zalomení"},
    };
    for (const auto& [in, out] : table)
        EXPECT_EQ(LayOutMessageBox(in, MB_OK).text, out);
}

} // namespace
