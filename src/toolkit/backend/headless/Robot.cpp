#include "Robot.h"

#include "Ticks.h"

namespace {

InputEvent Mouse(InputEvent::Type type, int x, int y, TMouseButton b = TMouseButton::mbLeft,
                 TShiftState s = 0) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = b;
    e.shift = s;
    return e;
}

TControl* FindOwned(const TComponent* owner, const std::string& name) {
    if (TComponent* c = owner->FindComponent(name))
        if (auto* control = dynamic_cast<TControl*>(c)) return control;
    for (TComponent* c : owner->Components())
        if (TControl* found = FindOwned(c, name)) return found;
    return nullptr;
}

} // namespace

void Robot::Wheel(int notches) {
    InputEvent e;
    e.type = InputEvent::Type::MouseWheel;
    e.wheel = notches;
    b_.Schedule(b_.Ticks(), e);
    Pump();
}

void Robot::MoveTo(int x, int y) {
    b_.Schedule(b_.Ticks(), Mouse(InputEvent::Type::MouseMove, x, y));
    Pump();
}

void Robot::Press(int x, int y, TMouseButton b, TShiftState s) {
    // The pointer gets there first, as a real mouse does.
    b_.Schedule(b_.Ticks(), Mouse(InputEvent::Type::MouseMove, x, y));
    b_.Schedule(b_.Ticks(), Mouse(InputEvent::Type::MouseDown, x, y, b, s));
    Pump();
}

void Robot::Release(int x, int y, TMouseButton b, TShiftState s) {
    b_.Schedule(b_.Ticks(), Mouse(InputEvent::Type::MouseMove, x, y));
    b_.Schedule(b_.Ticks(), Mouse(InputEvent::Type::MouseUp, x, y, b, s));
    Pump();
}

void Robot::Click(int x, int y, TMouseButton b) {
    Press(x, y, b);
    Release(x, y, b);
}

void Robot::Click(const TControl* c, TMouseButton b) {
    const TPoint p = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
    Click(p.X, p.Y, b);
}

void Robot::MoveTo(const TControl* c) {
    const TPoint p = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
    MoveTo(p.X, p.Y);
}

void Robot::Type(const std::string& utf8) {
    InputEvent e;
    e.type = InputEvent::Type::TextInput;
    e.text = utf8;
    b_.Schedule(b_.Ticks(), e);
    Pump();
}

void Robot::PressKey(Key k) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = k;
    b_.Schedule(b_.Ticks(), e);
    Pump();
}

void Robot::Later(std::uint32_t delayMs, const InputEvent& e) {
    b_.Schedule(b_.Ticks() + delayMs, e);
}

void Robot::LaterClick(std::uint32_t delayMs, int x, int y) {
    Later(delayMs, Mouse(InputEvent::Type::MouseMove, x, y));
    Later(delayMs, Mouse(InputEvent::Type::MouseDown, x, y));
    Later(delayMs, Mouse(InputEvent::Type::MouseUp, x, y));
}

void Robot::LaterClick(std::uint32_t delayMs, const TControl* c) {
    const TPoint p = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
    LaterClick(delayMs, p.X, p.Y);
}

void Robot::LaterKey(std::uint32_t delayMs, Key k) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = k;
    Later(delayMs, e);
}

void Robot::Advance(std::uint32_t ms) {
    const std::uint32_t end = b_.Ticks() + ms;
    while (TickBefore(b_.Ticks(), end))
        Application->HandleMessage(end);
    Pump();
}

void Robot::Pump() {
    if (Application) Application->ProcessMessages();
}

TForm* Robot::FindForm(const std::string& name) const {
    if (!Screen) return nullptr;
    if (TForm* f = Screen->FindForm(name)) return f;
    // An open message box, the innermost first.
    const auto boxes = Screen->ModalBoxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if ((*it)->Name == name) return *it;
    return nullptr;
}

TControl* Robot::FindControl(const std::string& formName, const std::string& controlName) const {
    TForm* f = FindForm(formName);
    return f ? FindOwned(f, controlName) : nullptr;
}

TBitmap Robot::Screenshot() {
    Application->PresentNow();
    return Application->Desktop();
}

void Robot::SaveScreenshot(const std::string& pngPath) {
    pictures::SavePng(Screenshot(), pngPath);
}

TColor Robot::PixelAt(int x, int y) {
    return Screenshot().Pixel(x, y);
}
