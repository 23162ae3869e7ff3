#include "Controls.h"

#include "Compositor.h"
#include "Cp1250.h"
#include "Forms.h"
#include "ToolkitInternal.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsWindowed(const TControl* c) {
    return dynamic_cast<const TWinControl*>(c) != nullptr;
}

// Aligning sets the bounds of aligned children; that must not realign again.
int g_aligning = 0;

void MarkDirty() {
    if (Application) Application->Invalidate();
}

} // namespace

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* owner) : owner_(owner) {}

TComponent::~TComponent() {
    DestroyComponents();
    // Freed directly (not by its owner): the owner lets go without freeing it again.
    if (owner_) {
        std::unique_ptr<TComponent> self = owner_->TakeOwned(this);
        (void)self.release();
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    for (TComponent* c : componentsView_)
        if (SameName(c->Name, name)) return c;
    return nullptr;
}

void TComponent::Adopt(std::unique_ptr<TComponent> child) {
    TComponent* raw = child.get();
    raw->owner_ = this;
    owned_.push_back(std::move(child));
    componentsView_.push_back(raw);
    auto* control = dynamic_cast<TControl*>(raw);
    auto* self = dynamic_cast<TWinControl*>(this);
    if (control && self && !dynamic_cast<TForm*>(raw) && !control->Parent())
        control->SetParent(self);
}

void TComponent::DestroyComponents() {
    while (!owned_.empty()) {
        std::unique_ptr<TComponent> last = std::move(owned_.back());
        owned_.pop_back();
        auto it = std::find(componentsView_.begin(), componentsView_.end(), last.get());
        if (it != componentsView_.end()) componentsView_.erase(it);
        if (auto* form = dynamic_cast<TForm*>(last.get())) toolkit_detail::RunOnDestroy(form);
        last.reset();
    }
}

std::unique_ptr<TComponent> TComponent::TakeOwned(TComponent* c) {
    auto it =
        std::find_if(owned_.begin(), owned_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == owned_.end()) return nullptr;
    std::unique_ptr<TComponent> result = std::move(*it);
    owned_.erase(it);
    auto v = std::find(componentsView_.begin(), componentsView_.end(), c);
    if (v != componentsView_.end()) componentsView_.erase(v);
    return result;
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    toolkit_detail::ForgetControl(this);
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
        MarkDirty();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed();
    if (align_ != TAlign::alNone && parent_ && g_aligning == 0) parent_->Realign();
}

void TControl::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    if (align_ != TAlign::alNone && parent_) parent_->Realign();
    Changed();
}

void TControl::SetEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    Changed();
}

void TControl::SetCursor(TCursor c) {
    cursor_ = c;
    toolkit_detail::UpdateCursor();
}

void TControl::SetShowHint(bool v) {
    showHint_ = v;
}

void TControl::SetAlign(TAlign a) {
    if (align_ == a) return;
    align_ = a;
    if (parent_) parent_->Realign();
}

void TControl::SetParent(TWinControl* p) {
    if (p == parent_) return;
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (align_ != TAlign::alNone) parent_->Realign();
    }
    parent_ = p;
    if (p) {
        // Windowed controls always lie above the picture and text controls of the
        // same parent.
        auto& list = p->children_;
        if (IsWindowed(this)) {
            list.push_back(this);
        } else {
            auto firstWindowed = std::find_if(list.begin(), list.end(), IsWindowed);
            list.insert(firstWindowed, this);
        }
        if (align_ != TAlign::alNone) p->Realign();
    }
    Changed();
}

TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_)
        c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::BringToFront() {
    if (!parent_) {
        if (auto* form = dynamic_cast<TForm*>(this)) form->BringToFront();
        return;
    }
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (IsWindowed(this)) {
        list.push_back(this);
    } else {
        list.insert(std::find_if(list.begin(), list.end(), IsWindowed), this);
    }
    Changed();
}

void TControl::SendToBack() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (IsWindowed(this)) {
        list.insert(std::find_if(list.begin(), list.end(), IsWindowed), this);
    } else {
        list.insert(list.begin(), this);
    }
    Changed();
}

TPoint TControl::ClientToScreen(TPoint p) const {
    for (const TControl* c = this; c; c = c->parent_) {
        p.X += c->left_;
        p.Y += c->top_;
    }
    return p;
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const TPoint origin = ClientToScreen({0, 0});
    return {p.X - origin.X, p.Y - origin.Y};
}

bool TControl::Showing() const {
    if (!visible_) return false;
    if (parent_) return parent_->Showing();
    return dynamic_cast<const TForm*>(this) != nullptr;
}

void TControl::Invalidate() {
    Changed();
}

void TControl::Repaint() {
    MarkDirty();
    if (Application && Showing()) Application->PresentNow();
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}

void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}

bool TControl::MouseWheel(TShiftState, int) {
    return false;
}

void TControl::MouseMove(TShiftState s, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, s, x, y);
}

bool TControl::HitTest(int x, int y) const {
    return ClientRect().Contains(x, y);
}

void TControl::Paint(TCanvas&) {}

void TControl::Changed() {
    MarkDirty();
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    DestroyComponents();
    // Children owned elsewhere outlive their parent without one.
    for (TControl* c : children_)
        c->parent_ = nullptr;
    children_.clear();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    const bool resized = std::max(width, 0) != Width() || std::max(height, 0) != Height();
    TControl::SetBounds(left, top, width, height);
    if (resized) Realign();
}

void TWinControl::Realign() {
    ++g_aligning;
    TRect r = ClientRect();
    auto place = [&](TAlign which) {
        for (TControl* c : children_) {
            if (c->align_ != which || !c->visible_) continue;
            switch (which) {
            case TAlign::alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->height_);
                r.Top += c->height_;
                break;
            case TAlign::alBottom:
                c->SetBounds(r.Left, r.Bottom - c->height_, r.Width(), c->height_);
                r.Bottom -= c->height_;
                break;
            case TAlign::alLeft:
                c->SetBounds(r.Left, r.Top, c->width_, r.Height());
                r.Left += c->width_;
                break;
            case TAlign::alRight:
                c->SetBounds(r.Right - c->width_, r.Top, c->width_, r.Height());
                r.Right -= c->width_;
                break;
            case TAlign::alClient:
                c->SetBounds(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
                break;
            case TAlign::alNone:
                break;
            }
        }
    };
    place(TAlign::alTop);
    place(TAlign::alBottom);
    place(TAlign::alLeft);
    place(TAlign::alRight);
    place(TAlign::alClient);
    --g_aligning;
}

// ---------------------------------------------------------------- TImage

TImage::TImage(TComponent* owner) : TControl(owner) {
    picture_.OnChange = [this] { PictureChanged(); };
}

void TImage::SetAutoSize(bool v) {
    autoSize_ = v;
    if (v) PictureChanged();
}

void TImage::PictureChanged() {
    if (autoSize_) {
        // Like the class library at run time: an empty picture sizes the image to nothing.
        const TAlign a = Align();
        const int w = (a == TAlign::alNone || a == TAlign::alLeft || a == TAlign::alRight)
                          ? picture_.Width()
                          : Width();
        const int h = (a == TAlign::alNone || a == TAlign::alTop || a == TAlign::alBottom)
                          ? picture_.Height()
                          : Height();
        SetBounds(Left(), Top(), w, h);
    }
    Changed();
}

void TImage::Paint(TCanvas& canvas) {
    const TBitmap& bmp = picture_.Bitmap();
    if (bmp.Empty()) return;
    TRect dest;
    if (stretch_) {
        dest = ClientRect();
    } else if (center_) {
        dest = Bounds((Width() - bmp.Width()) / 2, (Height() - bmp.Height()) / 2, bmp.Width(),
                      bmp.Height());
    } else {
        dest = Bounds(0, 0, bmp.Width(), bmp.Height());
    }
    if (transparent_ || bmp.Transparent) {
        compositor::DrawTransparent(canvas, dest, bmp, bmp.TransparentColor());
    } else if (stretch_) {
        canvas.StretchDraw(dest, bmp);
    } else {
        canvas.Draw(dest.Left, dest.Top, bmp);
    }
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* owner) : TControl(owner) {
    font_.OnChange = [this] {
        Adjust();
        Changed();
    };
}

void TLabel::SetCaption(const std::string& c) {
    caption_ = c;
    Adjust();
    Changed();
}

void TLabel::SetWordWrap(bool v) {
    wordWrap_ = v;
    Adjust();
    Changed();
}

void TLabel::SetAutoSize(bool v) {
    autoSize_ = v;
    Adjust();
    Changed();
}

void TLabel::Adjust() {
    if (!autoSize_) return;
    TCanvas& canvas = compositor::MeasureCanvas();
    canvas.Font.Assign(font_);
    // An empty caption still takes the room of one blank line.
    const std::string text = caption_.empty() ? std::string(" ") : caption_;
    const auto lines = compositor::TextLines(canvas, text, wordWrap_, Width());
    const int h = static_cast<int>(lines.size()) * compositor::LineHeight(canvas);
    if (wordWrap_) {
        SetBounds(Left(), Top(), Width(), h);
        return;
    }
    int w = 0;
    for (const auto& line : lines)
        w = std::max(w, canvas.TextWidth(line));
    // Right-aligned labels keep their right edge.
    const int left = alignment_ == TAlignment::taRightJustify ? Left() + Width() - w : Left();
    SetBounds(left, Top(), w, h);
}

void TLabel::Paint(TCanvas& canvas) {
    canvas.Font.Assign(font_);
    if (!transparent_) {
        canvas.Brush.Color = color_;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.FillRect(ClientRect());
    }
    canvas.Brush.Style = TBrushStyle::bsClear;
    const auto lines = compositor::TextLines(canvas, caption_, wordWrap_, Width());
    const int lineH = compositor::LineHeight(canvas);
    const int total = static_cast<int>(lines.size()) * lineH;
    int y = 0;
    if (layout_ == TTextLayout::tlCenter) y = (Height() - total) / 2;
    if (layout_ == TTextLayout::tlBottom) y = Height() - total;
    for (const auto& line : lines) {
        if (!line.empty()) {
            const int w = canvas.TextWidth(line);
            int x = 0;
            if (alignment_ == TAlignment::taRightJustify) x = Width() - w;
            if (alignment_ == TAlignment::taCenter) x = (Width() - w) / 2;
            canvas.TextOut(x, y, line);
        }
        y += lineH;
    }
}

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    font_.OnChange = [this] { Changed(); };
}

void TPanel::SetRegionPolygon(const std::vector<TPoint>& points) {
    polygon_ = points;
    roundRect_ = false;
    Changed();
}

void TPanel::SetRegionRoundRect(int left, int top, int right, int bottom, int ellipseW,
                                int ellipseH) {
    polygon_.clear();
    roundRect_ = true;
    rr_ = Rect(left, top, right, bottom);
    rrW_ = ellipseW;
    rrH_ = ellipseH;
    Changed();
}

void TPanel::ClearRegion() {
    polygon_.clear();
    roundRect_ = false;
    Changed();
}

bool TPanel::InRegion(int x, int y) const {
    const double px = x + 0.5, py = y + 0.5;
    if (roundRect_) {
        // Like the system's rounded regions, the right and bottom edges are left out.
        const double l = rr_.Left, t = rr_.Top, r = rr_.Right - 1, b = rr_.Bottom - 1;
        if (px < l || px >= r || py < t || py >= b) return false;
        const double rx = std::max(rrW_, 0) / 2.0, ry = std::max(rrH_, 0) / 2.0;
        if (rx <= 0 || ry <= 0) return true;
        const double cx = px < l + rx ? l + rx : (px > r - rx ? r - rx : px);
        const double cy = py < t + ry ? t + ry : (py > b - ry ? b - ry : py);
        const double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    if (polygon_.empty()) return true;
    // Alternate (even-odd) rule on the pixel's centre.
    bool inside = false;
    const size_t n = polygon_.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = polygon_[i].X, yi = polygon_[i].Y;
        const double xj = polygon_[j].X, yj = polygon_[j].Y;
        if ((yi > py) != (yj > py)) {
            const double cross = xi + (py - yi) * (xj - xi) / (yj - yi);
            if (px < cross) inside = !inside;
        }
    }
    return inside;
}

bool TPanel::HitTest(int x, int y) const {
    return ClientRect().Contains(x, y) && InRegion(x, y);
}

void TPanel::Paint(TCanvas& canvas) {
    canvas.Brush.Color = Color();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(ClientRect());
    if (caption_.empty()) return;
    canvas.Font.Assign(font_);
    canvas.Brush.Style = TBrushStyle::bsClear;
    const TPoint size = canvas.TextExtent(caption_);
    canvas.TextOut((Width() - size.X) / 2, (Height() - size.Y) / 2, caption_);
}

// ---------------------------------------------------------------- TEdit

namespace {
constexpr int kEditMargin = 2;

// Where the caret stands after the first `caret` characters. A text that ends
// in blanks is measured with a mark after it: the font measures ink, and a
// blank has none, so a name of blanks would leave the caret at the left edge.
int CaretX(const TCanvas& canvas, const std::u32string& text, int caret) {
    const std::string before = utf8::Encode(text.substr(0, static_cast<std::size_t>(caret)));
    if (before.empty() || before.back() != ' ') return canvas.TextWidth(before);
    return canvas.TextWidth(before + "|") - canvas.TextWidth("|");
}

// Horizontal scroll that keeps the caret inside the field.
int EditScroll(const TCanvas& canvas, const std::u32string& text, int caret, int width) {
    const int caretX = CaretX(canvas, text, caret);
    return std::max(0, caretX + 2 * kEditMargin - width);
}
} // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    color_ = clWhite;
    font_.OnChange = [this] { Changed(); };
}

void TEdit::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    caret_ = 0; // as the system's edit field does when its text is set
    Changed();
    if (OnChange) OnChange(this);
}

void TEdit::InsertText(const std::string& utf8Text) {
    std::u32string text = utf8::Decode(text_);
    std::u32string add;
    for (char32_t c : utf8::Decode(utf8Text)) {
        if (c < 32 || c == 127 || !cp1250::CanHold(c)) continue;
        add.push_back(c);
    }
    if (MaxLength > 0) {
        const size_t room = text.size() < size_t(MaxLength) ? MaxLength - text.size() : 0;
        if (add.size() > room) add.resize(room);
    }
    if (add.empty()) return;
    caret_ = std::clamp(caret_, 0, static_cast<int>(text.size()));
    text.insert(size_t(caret_), add);
    caret_ += static_cast<int>(add.size());
    text_ = utf8::Encode(text);
    Changed();
    if (OnChange) OnChange(this);
}

void TEdit::EditKeyPress(EditKey k) {
    std::u32string text = utf8::Decode(text_);
    const int len = static_cast<int>(text.size());
    caret_ = std::clamp(caret_, 0, len);
    bool changed = false;
    switch (k) {
    case EditKey::Backspace:
        if (caret_ > 0) {
            text.erase(size_t(caret_ - 1), 1);
            --caret_;
            changed = true;
        }
        break;
    case EditKey::Delete:
        if (caret_ < len) {
            text.erase(size_t(caret_), 1);
            changed = true;
        }
        break;
    case EditKey::Left:
        caret_ = std::max(0, caret_ - 1);
        break;
    case EditKey::Right:
        caret_ = std::min(len, caret_ + 1);
        break;
    case EditKey::Home:
        caret_ = 0;
        break;
    case EditKey::End:
        caret_ = len;
        break;
    }
    Changed();
    if (changed) {
        text_ = utf8::Encode(text);
        if (OnChange) OnChange(this);
    }
}

void TEdit::SetFocus() {
    TForm* form = ParentForm();
    if (!form) return;
    form->SetActiveEdit(this);
    form->SetFocus();
    Changed();
}

bool TEdit::Focused() const {
    TForm* form = ParentForm();
    return form && form->ActiveEdit() == this && toolkit_detail::FocusedForm() == form;
}

void TEdit::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (b == TMouseButton::mbLeft) {
        TCanvas& canvas = compositor::MeasureCanvas();
        canvas.Font.Assign(font_);
        const std::u32string text = utf8::Decode(text_);
        const int scroll =
            EditScroll(canvas, text, std::clamp(caret_, 0, int(text.size())), Width());
        const int target = x + scroll - kEditMargin;
        // The caret goes to the character boundary nearest the press.
        int best = 0, bestDist = std::abs(target);
        for (size_t i = 1; i <= text.size(); ++i) {
            const int w = CaretX(canvas, text, static_cast<int>(i));
            if (std::abs(target - w) < bestDist) {
                bestDist = std::abs(target - w);
                best = static_cast<int>(i);
            }
        }
        caret_ = best;
    }
    SetFocus();
    TWinControl::MouseDown(b, s, x, y);
}

void TEdit::Paint(TCanvas& canvas) {
    canvas.Brush.Color = Color();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(ClientRect());
    canvas.Font.Assign(font_);
    canvas.Brush.Style = TBrushStyle::bsClear;
    const std::u32string text = utf8::Decode(text_);
    const int caret = std::clamp(caret_, 0, static_cast<int>(text.size()));
    const int scroll = EditScroll(canvas, text, caret, Width());
    const int lineH = compositor::LineHeight(canvas);
    const int y = std::max(0, (Height() - lineH) / 2);
    if (!text_.empty()) canvas.TextOut(kEditMargin - scroll, y, text_);
    if (Focused()) {
        const int x = kEditMargin - scroll + CaretX(canvas, text, caret);
        canvas.Pen.Color = font_.Color();
        canvas.Pen.Width = 1;
        canvas.MoveTo(x, y);
        canvas.LineTo(x, y + lineH);
    }
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    font_.OnChange = [this] { Changed(); };
    SetBounds(0, 0, 75, 25);
}

void TButton::Paint(TCanvas& canvas) {
    const int w = Width(), h = Height();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
    auto line = [&](int x1, int y1, int x2, int y2, TColor c) {
        canvas.Brush.Color = c;
        canvas.FillRect(Rect(x1, y1, x2, y2));
    };
    int inset = 0;
    if (Default) {
        canvas.Brush.Color = clBlack;
        line(0, 0, w, 1, clBlack);
        line(0, h - 1, w, h, clBlack);
        line(0, 0, 1, h, clBlack);
        line(w - 1, 0, w, h, clBlack);
        inset = 1;
    }
    line(inset, inset, w - inset, inset + 1, clWhite);
    line(inset, inset, inset + 1, h - inset, clWhite);
    line(inset, h - inset - 1, w - inset, h - inset, RGB(64, 64, 64));
    line(w - inset - 1, inset, w - inset, h - inset, RGB(64, 64, 64));
    if (caption_.empty()) return;
    canvas.Font.Assign(font_);
    if (!Enabled()) canvas.Font.SetColor(RGB(128, 128, 128));
    canvas.Brush.Style = TBrushStyle::bsClear;
    const TPoint size = canvas.TextExtent(caption_);
    canvas.TextOut((w - size.X) / 2, (h - size.Y) / 2, caption_);
}

// ---------------------------------------------------------------- TTimer

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    if (Application) Application->AddTimer(this);
    Restart();
}

TTimer::~TTimer() {
    if (Application) Application->RemoveTimer(this);
}

void TTimer::SetInterval(unsigned ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Restart();
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Restart();
}

void TTimer::Restart() {
    const std::uint32_t now = Application && Application->HasBackend() ? Application->Ticks() : 0;
    due_ = now + interval_;
}

void TTimer::Fire() {
    Restart();
    if (OnTimer) OnTimer(this);
}
