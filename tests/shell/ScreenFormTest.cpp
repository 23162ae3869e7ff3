// What every screen shares: its window settings, the loading of a picture
// button's two pictures, and the handing out of the two sounds.
#include "ScreenForm.h"
#include "ShellTestSupport.h"
#include "UMisc.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

TEST(ScreenForm, IsAHiddenCentredBorderless640x480ScreenThatNeverErasesItsBackground) {
    HeadlessSession session(DisplayMode{1024, 768, 32});
    auto* f = Application->CreateOwnedForm<TScreenForm>();
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(f->BorderStyle, TBorderStyle::bsNone);
    EXPECT_EQ(f->ClientWidth(), 640);
    EXPECT_EQ(f->ClientHeight(), 480);
    EXPECT_EQ(f->Color(), RGB(33, 89, 140));
    EXPECT_EQ(f->Cursor(), 1);
    EXPECT_FALSE(f->EraseBackground());
    f->Show();
    EXPECT_EQ(f->Left(), (1024 - 640) / 2);
    EXPECT_EQ(f->Top(), (768 - 480) / 2);
}

TEST(ScreenForm, LoadButtonPicturesLoadsBothFromTheMediaRootAndShowsTheNormalOne) {
    TempFolder media;
    WriteBmp(media.path() / "BMP" / "back_0.bmp", 8, 6, RGB(0, 0, 255));
    WriteBmp(media.path() / "BMP" / "back_1.bmp", 8, 6, RGB(255, 0, 0));
    HeadlessSession session;
    CdPath = media.prefix();
    auto* f = Application->CreateOwnedForm<TScreenForm>();
    auto* b = f->Make<TImageButton>("ibZpet");
    LoadButtonPictures(b, "bmp\\back_0.bmp", "BMP\\Back_1.BMP");
    EXPECT_EQ(b->Pict().Pixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(b->OnPict().Pixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(b->Picture().Bitmap().Pixel(1, 1), RGB(0, 0, 255));

    try {
        LoadButtonPictures(b, "bmp\\back_0.bmp", "bmp\\chybi.bmp");
        FAIL() << "a missing hover picture went unnoticed";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Cannot open file"), std::string::npos) << e.Message();
    }
}

TEST(ScreenForm, EveryPictureButtonGetsBothSoundsAndExtImagesOnlyWhenAskedFor) {
    HeadlessSession session;
    CdPath = "/media/";
    SetSoundPaths();
    for (bool extToo : {false, true}) {
        SCOPED_TRACE(extToo ? "with TExtImage" : "buttons only");
        auto* f = Application->CreateOwnedForm<TScreenForm>();
        auto* top = f->Make<TImageButton>("ibTab");
        auto* panel = f->Make<TPanel>("Panel");
        auto* inner = panel->Make<TImageButton>("ibKont");
        auto* ext = f->Make<TExtImage>("Pokr");
        auto* innerExt = panel->Make<TExtImage>("Vyhodn1");
        auto* plain = f->Make<TImage>("Pozadi");
        (void)plain;
        GiveSoundsToAll(f, extToo);
        for (TImageButton* b : {top, inner}) {
            EXPECT_EQ(b->ClickZvuk(), "/media/sound\\click.wav") << b->Name;
            EXPECT_EQ(b->OnZvuk(), "/media/sound\\enter.wav") << b->Name;
        }
        for (TExtImage* e : {ext, innerExt}) {
            EXPECT_EQ(e->ClickZvuk(), extToo ? "/media/sound\\click.wav" : "") << e->Name;
            EXPECT_EQ(e->OnZvuk(), extToo ? "/media/sound\\enter.wav" : "") << e->Name;
        }
    }
}

} // namespace
