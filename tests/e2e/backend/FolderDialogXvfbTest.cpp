// On a system without a folder chooser of its own, the toolkit's chooser comes up
// in the real window: a pupil's clicks (through the ×2 scaling) open a folder
// and choose it.
#include "FolderDialog.h"
#include "Forms.h"
#include "XvfbHarness.h"
#include "backend/sdl/SdlBackendImpl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FolderDialogOnXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbHarness::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = fs::temp_directory_path() / ("tarvena-xfolders-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Alfa");
        fs::create_directories(dir_ / "beta");
        x_ = std::make_unique<XvfbHarness>(1280, 960);
        x_->SetDesktopSize(640, 480);
        ::setenv("DISPLAY", x_->Display().c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::unique_ptr<Backend> backend = CreateSdlBackend({});
        auto* sdl = dynamic_cast<SdlBackendImpl*>(backend.get());
        ASSERT_NE(sdl, nullptr);
        sdl->chooserSearchPath = "/nonexistent"; // no zenity: the toolkit's own chooser
        InitToolkit(std::move(backend));
        Application->GetBackend().SetMode({640, 480, 16});
        started_ = true;
    }
    void TearDown() override {
        if (started_) ShutdownToolkit();
        x_.reset();
        fs::remove_all(dir_);
    }
    std::string Artefact(const std::string& name) {
        const fs::path dir = fs::path(TARVENA_BINARY_DIR) / "e2e-artefacts";
        fs::create_directories(dir);
        return (dir / name).string();
    }
    // Desktop pixels inside `area` where the screen differs from `expected`.
    int Mismatches(const TBitmap& shot, const TBitmap& expected, const TRect& area) {
        int wrong = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x) {
                const TPoint o = x_->ToScreen(x, y);
                if ((shot.ScanLine(o.Y)[o.X] | 0xFF000000u) !=
                    (expected.ScanLine(y)[x] | 0xFF000000u))
                    ++wrong;
            }
        return wrong;
    }

    fs::path dir_;
    std::unique_ptr<XvfbHarness> x_;
    bool started_ = false;
};

TEST_F(FolderDialogOnXvfb, ShowsTheToolkitsChooserAndTakesThePupilsClicks) {
    TForm* behind = Application->CreateOwnedForm<TForm>();
    behind->SetBounds(0, 0, 640, 480);
    behind->SetColor(RGB(0, 90, 140));
    behind->Show();
    Application->PresentNow();
    ASSERT_TRUE(x_->WaitForWindowOfPid(::getpid()));
    // The pointer away from the list, so that no row is lit in either picture.
    x_->MoveTo(5, 5);
    for (int i = 0; i < 10; ++i)
        Application->HandleMessage(Application->Ticks() + 20);

    // The dialog as the toolkit composes it, and where its parts will be.
    auto* probe = Application->CreateOwnedForm<TFolderDialog>();
    probe->Start("Nebyl nalezen soubor 'geotarv.exe', vyberte složku:", dir_.string(),
                 dir_.string());
    probe->Show();
    probe->SetFocus();
    Application->PresentNow();
    const TBitmap expected = Application->Desktop();
    const TRect frame = probe->FrameRect();
    auto centre = [&](const char* name) {
        auto* c = static_cast<TControl*>(probe->FindComponent(name));
        return c->ClientToScreen({c->Width() / 2, c->Height() / 2});
    };
    const TPoint ok = centre("btnOk");
    const TPoint firstRow =
        static_cast<TControl*>(probe->FindComponent("lstFolders"))->ClientToScreen({60, 11});
    delete probe;
    Application->PresentNow();

    // Should the clicks miss, the application ends instead of waiting for ever.
    TTimer guard(Application);
    guard.SetInterval(30000);
    guard.OnTimer = [](TObject*) { Application->Terminate(); };

    // The pupil, meanwhile: waits for the dialog, opens "Alfa", chooses it.
    auto pupil = std::async(std::launch::async, [&] {
        const bool shown =
            WaitUntil([&] { return Mismatches(x_->Screenshot(), expected, frame) == 0; }, 60s);
        if (!shown) {
            x_->Screenshot(Artefact("folder-dialog-not-shown.png"));
            pictures::SavePng(expected, Artefact("folder-dialog-expected.png"));
        }
        x_->Click(firstRow.X, firstRow.Y);
        x_->MoveTo(ok.X, ok.Y);
        x_->Screenshot(Artefact("folder-dialog-1280x960.png"));
        x_->Click(ok.X, ok.Y);
        return shown;
    });
    const std::optional<std::string> chosen = Application->SelectDirectory(
        "Nebyl nalezen soubor 'geotarv.exe', vyberte složku:", dir_.string(), dir_.string());
    ASSERT_EQ(pupil.wait_for(90s), std::future_status::ready);
    EXPECT_TRUE(pupil.get()) << "the real window shows the dialog as the toolkit composed it";
    EXPECT_EQ(chosen, (dir_ / "Alfa").string());
    EXPECT_FALSE(Application->Terminated());
}

} // namespace
