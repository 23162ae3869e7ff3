// The toolkit's message box drawn by the headless backend, for comparing with
// what a program shows under Xvfb. (Apart from XvfbHarness.cpp, where Xlib's
// names would meet the toolkit's.)
#include "Forms.h"
#include "MessageBox.h"
#include "XvfbHarness.h"
#include "backend/headless/HeadlessBackend.h"

#include <memory>
#include <stdexcept>

TPoint MessageBoxLook::Button(std::size_t i) const {
    const TRect& r = buttons.at(i);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

MessageBoxLook LookOfMessageBox(int desktopW, int desktopH, const std::string& text,
                                const std::string& caption, unsigned flags) {
    if (Application) throw std::logic_error("a toolkit runs already in this process");
    auto owner = std::make_unique<HeadlessBackend>(DisplayMode{desktopW, desktopH, 32});
    HeadlessBackend& backend = *owner;
    InitToolkit(std::move(owner));
    MessageBoxLook look;
    backend.onBoxShown = [&](const HeadlessBackend::ShownBox& shown) {
        look.desktop = shown.screen;
        const auto boxes = Screen->ModalBoxes();
        auto* box = boxes.empty() ? nullptr : dynamic_cast<TMessageBoxForm*>(boxes.back());
        if (!box) return;
        auto onDesktop = [](const TControl* c, const TRect& r) {
            const TPoint o = c->ClientToScreen({r.Left, r.Top});
            return Bounds(o.X, o.Y, r.Width(), r.Height());
        };
        const TRect b = onDesktop(box, box->BoxRect());
        look.face = Rect(b.Left + 1, b.Top + 12, b.Right - 1, b.Bottom - 12);
        for (const TButton* button : box->Buttons())
            look.buttons.push_back(onDesktop(button, button->ClientRect()));
        if (const TComponent* close = box->FindComponent("btnClose"))
            if (auto* c = dynamic_cast<const TControl*>(close))
                look.closeBox = onDesktop(c, c->ClientRect());
    };
    Application->MessageBox(text, caption, flags);
    ShutdownToolkit();
    return look;
}
