#pragma once
// Drives the program through the headless backend as a pupil would: mouse,
// keyboard, the passing of time, and the answers to message boxes.
#include "Forms.h"
#include "HeadlessBackend.h"

#include <string>

class Robot {
  public:
    // Installs a headless backend as the application's (InitToolkit must have run
    // with one, or the robot creates the toolkit with a fresh headless backend).
    explicit Robot(HeadlessBackend& backend) : b_(backend) {}
    HeadlessBackend& Backend() { return b_; }

    // Each action is queued at the current virtual tick and handled at once.
    void MoveTo(int x, int y);
    void Press(int x, int y, TMouseButton b = TMouseButton::mbLeft, TShiftState s = 0);
    void Release(int x, int y, TMouseButton b = TMouseButton::mbLeft, TShiftState s = 0);
    void Click(int x, int y, TMouseButton b = TMouseButton::mbLeft);
    // Clicks the middle of a control (desktop coordinates from its form).
    void Click(const TControl* c, TMouseButton b = TMouseButton::mbLeft);
    void MoveTo(const TControl* c);
    void Type(const std::string& utf8);
    // Turns the wheel where the pointer is (positive: away from the user).
    void Wheel(int notches);
    void PressKey(Key k);
    // Queues an action `delayMs` after now without handling it yet; it happens
    // when the program's waits or Advance reach its tick (to act during a pause).
    void Later(std::uint32_t delayMs, const InputEvent& e);
    void LaterClick(std::uint32_t delayMs, int x, int y);
    void LaterClick(std::uint32_t delayMs, const TControl* c);
    void LaterKey(std::uint32_t delayMs, Key k);
    // Lets `ms` of virtual time pass while the program runs (timers, waits).
    void Advance(std::uint32_t ms);
    // Handles everything that is due now.
    void Pump();

    // Answers for the next message boxes (IDOK, IDYES, IDNO), in order.
    void AnswerNextBox(int answer) { b_.boxAnswers.push_back(answer); }
    // Leaves the next box open: the input queued with Later answers it (or, when
    // none comes, it is closed as by Esc and marked unanswered).
    void AnswerNextBoxByInput() { b_.boxAnswers.push_back(HeadlessBackend::kAnswerByInput); }
    const std::vector<HeadlessBackend::ShownBox>& Boxes() const { return b_.shownBoxes; }
    void AnswerNextDirectory(std::optional<std::string> folder) {
        b_.directoryAnswers.push_back(folder);
    }
    const std::vector<HeadlessBackend::PlayedSound>& Sounds() const { return b_.sounds; }

    TForm* FindForm(const std::string& name) const;
    TControl* FindControl(const std::string& formName, const std::string& controlName) const;
    // The composed desktop as a pupil would see it now.
    TBitmap Screenshot();
    void SaveScreenshot(const std::string& pngPath);
    // What shows at a desktop pixel.
    TColor PixelAt(int x, int y);

  private:
    HeadlessBackend& b_;
};
