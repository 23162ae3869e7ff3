// The toolkit's own folder chooser: what it lists, where it opens, how the mouse
// and keys move through it, and that it is modal when the system has no chooser.
#include "FolderDialog.h"
#include "ToolkitTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FolderDialogTest : public toolkit_test::ToolkitTest {
  protected:
    FolderDialogTest() { desktop_ = {640, 480, 32}; }
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tarvena-folders-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        for (const char* d : {"Alfa/Vnitřní", "beta", "Cíl", ".skrytá", "mnoho"})
            fs::create_directories(dir_ / d);
        for (int i = 0; i < 25; ++i) {
            const std::string name = (i < 10 ? "d0" : "d") + std::to_string(i);
            fs::create_directories(dir_ / "mnoho" / name);
        }
        std::ofstream(dir_ / "soubor.txt") << "ne složka";
        fs::create_directory_symlink(dir_ / "beta", dir_ / "odkaz");
        ToolkitTest::SetUp();
    }
    void TearDown() override {
        ToolkitTest::TearDown();
        fs::remove_all(dir_);
    }

    TFolderDialog* Open(const std::string& root, const std::string& folder) {
        auto* d = Application->CreateOwnedForm<TFolderDialog>();
        d->Start("Vyberte složku:", root, folder);
        d->Show();
        robot_->Pump();
        return d;
    }
    static TControl* Part(TFolderDialog* d, const std::string& name) {
        return static_cast<TControl*>(d->FindComponent(name));
    }
    // The middle of row `i` of the list, in desktop coordinates.
    static TPoint Row(TFolderDialog* d, int i) {
        return Part(d, "lstFolders")
            ->ClientToScreen(
                {60, 1 + i * TFolderDialog::kRowHeight + TFolderDialog::kRowHeight / 2});
    }
    std::string Path(const std::string& sub = {}) const {
        return sub.empty() ? dir_.string() : (dir_ / sub).string();
    }

    fs::path dir_;
};

using Names = std::vector<std::string>;

TEST_F(FolderDialogTest, ListsOnlyVisibleSubfoldersInOrderWithoutRegardToCase) {
    TFolderDialog* d = Open(Path(), Path());
    EXPECT_EQ(d->Folder(), Path());
    // Files and hidden folders are left out; a link to a folder is a folder.
    EXPECT_EQ(d->Subfolders(), (Names{"Alfa", "beta", "Cíl", "mnoho", "odkaz"}));
    const TPoint lit = Row(d, 1);
    robot_->MoveTo(lit.X, lit.Y);
    robot_->SaveScreenshot(TARVENA_BINARY_DIR "/folder-dialog.png");
    d->Open(Path("beta"));
    EXPECT_TRUE(d->Subfolders().empty());
    EXPECT_FALSE(d->Unreadable());
}

TEST_F(FolderDialogTest, RowsOpenFoldersAndNahoruGoesBackButNeverAboveTheRoot) {
    TFolderDialog* d = Open(Path(), Path());
    auto* up = Part(d, "btnUp");
    EXPECT_FALSE(up->Enabled()) << "at the root";

    const TPoint alfa = Row(d, 0);
    robot_->Click(alfa.X, alfa.Y);
    EXPECT_EQ(d->Folder(), Path("Alfa"));
    EXPECT_TRUE(up->Enabled());
    const TPoint inner = Row(d, 0);
    robot_->Click(inner.X, inner.Y);
    EXPECT_EQ(d->Folder(), Path("Alfa/Vnitřní"));

    // A press on one row and a release on another opens nothing; below the last
    // row nothing opens either.
    robot_->Click(up);
    robot_->Click(up);
    const TPoint beta = Row(d, 1), cil = Row(d, 2), empty = Row(d, 7);
    robot_->Press(beta.X, beta.Y);
    robot_->Release(cil.X, cil.Y);
    robot_->Click(empty.X, empty.Y);
    EXPECT_EQ(d->Folder(), Path());
    robot_->Click(up);
    EXPECT_EQ(d->Folder(), Path()) << "the root is as far up as it goes";
    EXPECT_FALSE(d->Open("/tmp")) << "outside the root";
    EXPECT_FALSE(d->Open(Path("soubor.txt")));
    EXPECT_EQ(d->Folder(), Path());

    robot_->Click(cil.X, cil.Y);
    robot_->Click(Part(d, "btnOk"));
    ASSERT_TRUE(d->Finished());
    EXPECT_EQ(d->Result(), Path("Cíl"));
    EXPECT_FALSE(d->Visible());
}

TEST_F(FolderDialogTest, OpensAtTheFolderOrElseTheRootOrElseHome) {
    ::setenv("HOME", Path("beta").c_str(), 1);
    struct Case {
        std::string root, folder, opensAt, root2;
    };
    const std::string upper = Path() + "/ALFA\\vnitřní\\"; // '\' and another letter case
    for (const Case& c : {
             Case{Path(), Path("Cíl"), Path("Cíl"), Path()},
             Case{Path(), upper, Path("Alfa/Vnitřní"), Path()},
             Case{Path("Alfa"), Path("beta"), Path("Alfa"), Path("Alfa")}, // outside the root
             Case{Path(), Path("chybí"), Path(), Path()},
             Case{"", "", Path("beta"), "/"}, // the whole tree: home first
             Case{"", Path("chybí"), Path("beta"), "/"},
             Case{Path("chybí"), Path("mnoho"), Path("mnoho"),
                  "/"}, // a missing root limits nothing
         }) {
        auto* d = Application->CreateOwnedForm<TFolderDialog>();
        d->Start("P", c.root, c.folder);
        EXPECT_EQ(d->Folder(), c.opensAt) << "root '" << c.root << "', folder '" << c.folder << "'";
        EXPECT_EQ(d->Root(), c.root2) << "root '" << c.root << "'";
    }
}

TEST_F(FolderDialogTest, TheFileSystemRootIsChosenWithItsSeparator) {
    TFolderDialog* d = Open("", "/");
    EXPECT_EQ(d->Folder(), "/");
    EXPECT_FALSE(Part(d, "btnUp")->Enabled());
    const auto& names = d->Subfolders();
    EXPECT_NE(std::find(names.begin(), names.end(), "tmp"), names.end());
    d->Choose();
    EXPECT_EQ(d->Result(), "/");
}

TEST_F(FolderDialogTest, TheArrowsPageThroughALongList) {
    TFolderDialog* d = Open(Path(), Path("mnoho"));
    ASSERT_EQ(d->Subfolders().size(), 25u);
    auto* upArrow = Part(d, "btnScrollUp");
    auto* downArrow = Part(d, "btnScrollDown");
    EXPECT_FALSE(upArrow->Enabled());
    EXPECT_TRUE(downArrow->Enabled());

    robot_->Click(downArrow); // one page less one row: d09 is now on top
    EXPECT_TRUE(upArrow->Enabled());
    robot_->Click(downArrow); // the last page ends with the last folder
    EXPECT_FALSE(downArrow->Enabled());
    const TPoint last = Row(d, TFolderDialog::kRows - 1);
    robot_->Click(last.X, last.Y);
    EXPECT_EQ(d->Folder(), Path("mnoho/d24"));

    robot_->Click(Part(d, "btnUp"));
    EXPECT_FALSE(upArrow->Enabled()) << "a newly listed folder starts at its top";

    // The wheel scrolls three rows a notch over the list, and nothing elsewhere.
    const TPoint second = Row(d, 1);
    robot_->MoveTo(second.X, second.Y);
    robot_->Wheel(-1);
    robot_->Click(second.X, second.Y);
    EXPECT_EQ(d->Folder(), Path("mnoho/d04"));
    robot_->Click(Part(d, "btnUp"));
    robot_->MoveTo(Part(d, "lblPrompt"));
    robot_->Wheel(-1);
    EXPECT_FALSE(upArrow->Enabled());
    robot_->MoveTo(second.X, second.Y);
    robot_->Wheel(-10);
    robot_->Wheel(1);
    robot_->Click(second.X, second.Y);
    EXPECT_EQ(d->Folder(), Path("mnoho/d13")) << "the end is at d15 on top, one notch back d12";
    robot_->Click(Part(d, "btnUp"));
    robot_->Click(downArrow);
    const TPoint top = Row(d, 0);
    robot_->Click(top.X, top.Y);
    EXPECT_EQ(d->Folder(), Path("mnoho/d09"));
}

// With no chooser of the system's, SelectDirectory shows the toolkit's own,
// modally. The clicks are scheduled before it opens, at the places its controls
// will have (the dialog is always centred the same way).
class ModalFolderDialogTest : public FolderDialogTest {
  protected:
    void SetUp() override {
        FolderDialogTest::SetUp();
        backend_->HasFolderChooser = false;
        backend_->QuitWhenIdle = true; // a dialog left open ends the test instead of hanging it
        behind_ = Application->CreateOwnedForm<TForm>();
        behind_->SetBounds(0, 0, 640, 480);
        auto* b = behind_->Make<TButton>("Behind");
        b->SetBounds(0, 0, 640, 480);
        b->OnClick = [this](TObject*) { ++behindClicks_; };
        behind_->Show();
        behind_->SetFocus();
        // Where the dialog's controls will be.
        auto* probe = Open(Path(), Path());
        for (const char* name : {"btnOk", "btnCancel"}) {
            auto* c = Part(probe, name);
            at_[name] = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
        }
        at_["row0"] = Row(probe, 0);
        at_["close"] = {probe->FrameRect().Right - 10, probe->FrameRect().Top + 8};
        delete probe;
    }
    void LaterClick(const std::string& what) {
        delay_ += 100;
        robot_->LaterClick(delay_, at_[what].X, at_[what].Y);
    }
    void LaterKey(Key k) {
        delay_ += 100;
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = k;
        robot_->Later(delay_, e);
    }
    std::optional<std::string> Select() {
        auto chosen = Application->SelectDirectory("Vyberte složku:", Path(), Path());
        robot_->Pump();
        return chosen;
    }

    TForm* behind_ = nullptr;
    int behindClicks_ = 0;
    std::map<std::string, TPoint> at_;
    std::uint32_t delay_ = 0;
};

TEST_F(ModalFolderDialogTest, ItIsModalAndGivesTheChosenFolder) {
    robot_->LaterClick(50, 5, 5); // outside the dialog: the form behind takes no input
    LaterClick("row0");
    LaterClick("btnOk");
    EXPECT_EQ(Select(), Path("Alfa"));
    EXPECT_EQ(behindClicks_, 0);
    EXPECT_EQ(backend_->directoryCalls.size(), 1u) << "the system was asked first";
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(Screen->FindForm("FolderDialog"), nullptr) << "the dialog is gone";
    // The form behind works again.
    robot_->Click(5, 5);
    EXPECT_EQ(behindClicks_, 1);
}

TEST_F(ModalFolderDialogTest, EnterChoosesAndEscapeTheCloseBoxAndStornoCancel) {
    LaterKey(Key::Enter);
    EXPECT_EQ(Select(), Path());
    LaterKey(Key::Escape);
    EXPECT_EQ(Select(), std::nullopt);
    LaterClick("close");
    EXPECT_EQ(Select(), std::nullopt);
    LaterClick("btnCancel");
    EXPECT_EQ(Select(), std::nullopt);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(behindClicks_, 0);
}

TEST_F(ModalFolderDialogTest, TheApplicationEndingMeanwhileCancelsIt) {
    LaterClick("row0"); // then nothing more: the script ends and the application quits
    EXPECT_EQ(Select(), std::nullopt);
    EXPECT_TRUE(Application->Terminated());
}

} // namespace
