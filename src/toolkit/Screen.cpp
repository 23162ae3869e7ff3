#include "Forms.h"

#include "ToolkitInternal.h"

#include <algorithm>
#include <cctype>
#include <vector>

TScreen* Screen = nullptr;

TScreen::TScreen() : TComponent(nullptr) {}

CursorHandle TScreen::Cursors(TCursor n) const {
    if (n == crNone) return nullptr;
    auto it = cursors_.find(n);
    if (it != cursors_.end()) return it->second;
    // A number without a cursor of its own shows the system's arrow, as the
    // class library's cursor table does.
    if (n < 0) return SystemCursor(n);
    return SystemCursor(crArrow);
}

void TScreen::SetCursors(TCursor n, CursorHandle c) {
    if (c) {
        cursors_[n] = std::move(c);
    } else {
        cursors_.erase(n);
    }
    toolkit_detail::UpdateCursor();
}

void TScreen::SetCursor(TCursor c) {
    cursor_ = c;
    toolkit_detail::UpdateCursor();
}

int TScreen::Width() const {
    return Application && Application->HasBackend() ? Application->GetBackend().CurrentMode().width
                                                    : 0;
}

int TScreen::Height() const {
    return Application && Application->HasBackend() ? Application->GetBackend().CurrentMode().height
                                                    : 0;
}

TPoint TScreen::CursorPos() const {
    const toolkit_detail::AppCore* core = toolkit_detail::Core();
    return core ? TPoint{core->px, core->py} : TPoint{};
}

TForm* TScreen::FindForm(const std::string& name) const {
    for (TForm* f : forms_) {
        if (std::equal(f->Name.begin(), f->Name.end(), name.begin(), name.end(),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) ==
                                  std::tolower(static_cast<unsigned char>(b));
                       }))
            return f;
    }
    return nullptr;
}

std::vector<TForm*> TScreen::ModalBoxes() const {
    std::vector<TForm*> boxes;
    if (const toolkit_detail::AppCore* core = toolkit_detail::Core())
        for (TForm* f : core->modal)
            if (std::find(forms_.begin(), forms_.end(), f) == forms_.end()) boxes.push_back(f);
    return boxes;
}
