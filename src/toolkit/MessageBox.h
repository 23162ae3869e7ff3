#pragma once
// The toolkit's own message box: a modal form drawn on the virtual desktop like
// every other, so it looks the same on every machine, scales with the desktop
// and needs nothing of the window system (no fonts of its own, no dialog helper).
#include "Forms.h"

#include <string>
#include <vector>

class TMessageBoxForm : public TForm {
  public:
    explicit TMessageBoxForm(TComponent* owner);

    // Lays the box out for its text and buttons (once, before it is shown).
    void Start(const std::string& text, const std::string& caption, unsigned flags);

    enum class Icon { None, Error, Warning, Information, Question };
    Icon IconKind() const { return icon_; }
    // The text as shown: one entry per line, after the line breaks and wrapping.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Left to right; Enter gives the first, Esc and the close box the last.
    const std::vector<TButton*>& Buttons() const { return buttons_; }
    // The box itself inside the form (the form's edge holds its shadow).
    TRect BoxRect() const { return box_; }
    TRect CaptionRect() const;

    bool Finished() const { return finished_; }
    int Answer() const { return answer_; }
    void Finish(int answer);
    void Cancel(); // as the close box: the last button's answer

    void Paint(TCanvas& canvas) override;

    // Widest line of text before it wraps, in desktop pixels.
    static constexpr int kTextWidth = 380;

  private:
    std::string text_;
    Icon icon_ = Icon::None;
    std::vector<std::string> lines_;
    std::vector<int> answers_;
    std::vector<TButton*> buttons_;
    TControl* closeBox_ = nullptr;
    TRect box_, textRect_;
    TPoint iconPos_;
    bool finished_ = false;
    int answer_ = 0;
};

// Shows the box modally and returns its answer (IDOK, IDYES, IDNO): through the
// backend's script when it has one, otherwise from the user.
int RunMessageBox(const std::string& text, const std::string& caption, unsigned flags);
