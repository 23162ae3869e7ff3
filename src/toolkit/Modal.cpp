// The modal loop shared by the message box and the folder chooser.
#include "Forms.h"
#include "ToolkitInternal.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace toolkit_detail {

bool RunModal(TForm* dialog, const std::function<bool()>& done,
              const std::function<void()>& shown) {
    AppCore* core = Core();
    if (!core || !Application || !Screen) return false;
    const bool endingBefore = Application->Terminated();
    const unsigned quitsBefore = core->quits;

    // Every other form stops taking input; forms freed meanwhile drop out of the
    // watch lists by themselves.
    Watch focusBack(FocusedForm());
    std::vector<std::unique_ptr<Watch>> disabled;
    for (TForm* f : Screen->Forms()) {
        if (f == dialog || !f->Enabled()) continue;
        f->SetEnabled(false);
        disabled.push_back(std::make_unique<Watch>(f));
    }
    ReleasePointer();
    HideHint(true);
    core->modal.push_back(dialog);
    dialog->Show();
    dialog->SetFocus();
    Watch alive(dialog);
    Application->PresentNow();
    if (shown) shown();

    // A box raised while the application ends (an error during start-up) still
    // waits for its answer; one raised before is left when the end is asked for.
    auto over = [&] {
        if (!alive.get() || done() || !dialog->Visible()) return true;
        if (core->quits != quitsBefore) return true;
        return !endingBefore && Application->Terminated();
    };
    while (!over())
        Application->HandleMessage();

    auto& modal = core->modal;
    modal.erase(std::remove(modal.begin(), modal.end(), dialog), modal.end());
    for (const auto& w : disabled)
        if (auto* f = static_cast<TForm*>(w->get())) f->SetEnabled(true);
    if (auto* f = static_cast<TForm*>(focusBack.get()); f && f->Visible() && f->Enabled())
        f->SetFocus();
    // What the pointer is over now gets its enter event and its cursor.
    ReleasePointer();
    Application->Invalidate();
    return alive.get() != nullptr;
}

} // namespace toolkit_detail
