#include "USelect.h"

#include "MessageBoxFlags.h"
#include "TopicGroups.h"
#include "UHelp.h"
#include "UMisc.h"
#include "USetup.h"

#include <cstdio>
#include <string>

TwndSelect* wndSelect = nullptr;

namespace {

// The tops of the topic buttons Hra1..Hra6 for each group (which topics a group
// holds is TopicGroups()); 0: the button's top is left as it was. Group 3 has
// the most topics and the tightest column.
constexpr std::array<std::array<int, 6>, 6> kButtonTops = {{
    {},
    {140, 241, 333, 0, 0, 0},
    {140, 241, 333, 0, 0, 0},
    {140, 205, 260, 315, 370, 425},
    {140, 219, 287, 355, 0, 0},
    {140, 241, 333, 0, 0, 0},
}};

std::string TopicPicture(int topic, int state) {
    char name[32];
    std::snprintf(name, sizeof name, "BMP\\select\\r_%02d_%d.bmp", topic, state);
    return name;
}

} // namespace

TwndSelect::TwndSelect(TComponent* owner) : TScreenForm(owner) {
    Name = "wndSelect";
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };

    ibKonec = Place(Make<TImageButton>("ibKonec"), 546, 5, 91, 75);
    ibKonec->SetCursor(crProgramHand);
    ibKonec->OnClick = [this](TObject* s) { ibKonecClick(s); };

    imgZahlavi = Place(Make<TImage>("imgZahlavi"), 5, 5, 539, 75);
    imgZahlavi->SetCursor(crProgramHelp);
    imgZahlavi->OnClick = [this](TObject* s) { imgZahlaviClick(s); };

    static constexpr int kTypTops[] = {140, 201, 262, 323, 384};
    for (int g = 1; g <= 5; ++g) {
        auto* typ = Place(Make<TExtImage>("Typ" + std::to_string(g)), 8, kTypTops[g - 1], 300, 53);
        typ->Tag = g;
        typ->SetCursor(crProgramHand);
        typ->OnClick = [this](TObject* s) { TypClick(s); };
        Typ[g] = typ;
    }
    Typ1 = Typ[1], Typ2 = Typ[2], Typ3 = Typ[3], Typ4 = Typ[4], Typ5 = Typ[5];

    static constexpr int kHraTops[] = {113, 168, 224, 280, 336, 392};
    for (int p = 1; p <= 6; ++p) {
        auto* hra =
            Place(Make<TImageButton>("Hra" + std::to_string(p)), 333, kHraTops[p - 1], 300, 0);
        hra->Tag = p;
        hra->SetAutoSize(true);
        hra->SetCursor(crProgramHand);
        hra->OnClick = [this](TObject* s) { HraClick(s); };
        Hra[p] = hra;
    }
    Hra1 = Hra[1], Hra2 = Hra[2], Hra3 = Hra[3], Hra4 = Hra[4], Hra5 = Hra[5], Hra6 = Hra[6];

    for (TControl* c : Controls()) {
        if (auto* image = dynamic_cast<TImage*>(c)) image->IncrementalDisplay = true;
    }
}

TwndSelect::~TwndSelect() = default;

int TwndSelect::TopicOf(int group, int position) {
    if (group < 1 || group > kTopicGroupCount) return 0;
    return position + TopicGroups()[static_cast<std::size_t>(group - 1)].FirstTopic - 1;
}

int TwndSelect::TopicCount(int group) {
    if (group < 1 || group > kTopicGroupCount) return 0;
    return TopicGroups()[static_cast<std::size_t>(group - 1)].TopicCount;
}

void TwndSelect::FormCreate(TObject*) {
    PupilName.clear();
    TopicNo = 1;
    ExampleCount = 5;

    background_ = std::make_unique<TBitmap>();
    background_->LoadFromFile(CdPath + "BMP\\select\\bckg.bmp");

    LoadButtonPictures(ibKonec, "BMP\\select\\mkone.bmp", "BMP\\select\\mkoneh.bmp");
    GiveSoundsToAll(this, true);

    TBitmap scratch;
    for (int state = 0; state <= 1; ++state) {
        for (int g = 1; g <= 5; ++g) {
            scratch.LoadFromFile(CdPath + "BMP\\select\\l_" + std::to_string(g) + "_" +
                                 std::to_string(state) + ".bmp");
            imglstTyp.Add(scratch);
        }
    }

    for (int t = 1; t <= 18; ++t) {
        for (int state = 0; state <= 1; ++state) {
            auto bitmap = std::make_unique<TBitmap>();
            bitmap->LoadFromFile(CdPath + TopicPicture(t, state));
            topicBitmaps_[2 * (t - 1) + state] = std::move(bitmap);
        }
    }

    for (int g = 1; g <= 5; ++g) {
        TBitmap picture;
        imglstTyp.GetBitmap(g - 1, picture);
        Typ[g]->Picture().Assign(picture);
    }
}

void TwndSelect::FormDestroy(TObject*) {
    for (auto& bitmap : topicBitmaps_)
        bitmap.reset();
    background_.reset();
}

void TwndSelect::FormPaint(TObject*) {
    if (background_) Canvas().Draw(0, 0, *background_);
}

void TwndSelect::FormCloseQuery(TObject*, bool& canClose) {
    canClose = Application->MessageBox("Chcete opravdu ukončit aplikaci?", kProgramTitle,
                                       MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void TwndSelect::TypClick(TObject* sender) {
    const int g = static_cast<TComponent*>(sender)->Tag;
    if (g < 1 || g > 5) return;
    SelectedGroup = static_cast<std::uint8_t>(g);

    TBitmap picture;
    imglstTyp.GetBitmap(g + 4, picture);
    Typ[g]->Picture().Assign(picture);
    for (int other = 1; other <= 5; ++other) {
        if (other == g) continue;
        imglstTyp.GetBitmap(other - 1, picture);
        Typ[other]->Picture().Assign(picture);
        Typ[other]->Repaint();
    }
    Typ[g]->Repaint();

    const auto& tops = kButtonTops[static_cast<std::size_t>(g)];
    for (int p = 1; p <= 6; ++p) {
        TImageButton* hra = Hra[p];
        hra->Picture().Clear();
        if (tops[static_cast<std::size_t>(p - 1)] != 0)
            hra->SetTop(tops[static_cast<std::size_t>(p - 1)]);
        if (p > TopicCount(g)) {
            // An unused button keeps no picture of an earlier group either, so
            // nothing can bring it back, and is zero-high: neither seen nor clicked.
            hra->SetPict(TBitmap());
            hra->SetOnPict(TBitmap());
            hra->SetHeight(0);
            continue;
        }
        const int topic = TopicOf(g, p);
        hra->SetPict(*topicBitmaps_[2 * (topic - 1)]);
        hra->SetOnPict(*topicBitmaps_[2 * (topic - 1) + 1]);
        hra->Picture().Assign(hra->Pict());
    }
}

void TwndSelect::HraClick(TObject* sender) {
    const int p = static_cast<TComponent*>(sender)->Tag;
    if (SelectedGroup != 0) TopicNo = static_cast<std::uint8_t>(TopicOf(SelectedGroup, p));

    wndSetup->Pozadi->Picture().LoadFromFile(CdPath + "bmp\\setup\\bckg" + std::to_string(TopicNo) +
                                             ".bmp");
    wndSetup->edJmeno->SetText("");
    wndSetup->ResetSetup();
    wndSetup->Show();
    Hide();
}

void TwndSelect::imgZahlaviClick(TObject*) {
    wndHelp->ShowPage(-1);
}

void TwndSelect::ibKonecClick(TObject*) {
    WaitPumping(100);
    Close();
}
