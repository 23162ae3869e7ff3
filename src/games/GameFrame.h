#pragma once
// The frame every game screen is built on: background with the topic title,
// the toolbar, the continue image with its animation, and the common handlers.
// Which elements a screen has, and where they differ, is data (TFrameLayout);
// the screens add their own rows and rules by deriving from TGameFrame.
#include "ScreenForm.h"

#include <cstdint>
#include <string>

// What distinguishes one game screen's frame from another's.
struct TFrameLayout {
    std::string Caption;
    int HelpPage = 0;            // 0: the page of the current GameKind
    std::string TitlePicture;    // prefix before TopicNo + ".bmp"; empty: copied from elsewhere
    std::string ToolbarFolder;   // "bmp\\" or "BMP\\" (same folder, written as each screen names it)
    bool HasKont = true;
    bool HasNove = true;
    bool HasPokr = true;
    std::uint16_t ReturnCode = 0;  // ReturnTo of the results table for ibTab
    std::string ResultSuffix;      // "_a.res" … "_d.res"
};

// The four-line tooltip of an evaluation icon whose mark is wrong (line breaks
// are LF followed by CR).
extern const char* const kEvaluationHint;

class TGameFrame : public TScreenForm {
public:
    TGameFrame(TComponent* owner, const TFrameLayout& layout);
    ~TGameFrame() override;

    const TFrameLayout& Layout() const { return layout_; }

    TImage* Pozadi;
    TImage* Titul;
    TImageButton* ibKont = nullptr;
    TImageButton* ibNove = nullptr;
    TImageButton* ibTab;
    TImageButton* ibZpet;
    TExtImage* Pokr = nullptr;
    TImageList imglstPokr{94, 23};

    // Loads the topic's title picture into Titul, copies it onto the top-left
    // corner of the background and clears Titul again (it stays a click area).
    void PaintTitle();
    // Copies this screen's painted title (top-left 238×80 of Pozadi) onto another
    // screen's background.
    void CopyTitleTo(TImage* otherBackground) const;
    // Plays the 23 frames of the continue image, 20 ms each; the last stays.
    void AnimatePokr();
    // True while AnimatePokr runs (its waits let clicks through).
    bool Animating() const { return animating_; }
    // Clears the continue image's picture and disables it.
    void ResetPokr();

    // Handlers shared by all game screens.
    void TitulClick(TObject* sender);
    void ibTabMouseDown(TObject* sender, TMouseButton b, TShiftState s, int x, int y);
    virtual void ibZpetClick(TObject* sender);

protected:
    // Creation steps common to every game screen: toolbar pictures, continue
    // frames. Then FormCreateOwn (the screen's own steps), then the sounds.
    void FormCreate(TObject* sender);
    virtual void FormCreateOwn() {}
    // The recording sequence at the end of a game: results table with this
    // screen's suffix, shown, this screen hidden.
    void RecordResult();
    // Shows the setup screen again (ibZpet).
    static void ShowSetup();

private:
    TFrameLayout layout_;
    bool animating_ = false;
};
