#pragma once
// Components and controls. A component owns the components created with it as
// owner; a control paints inside its parent and takes the mouse there.
#include "Graphics.h"
#include "Types.h"

#include <memory>
#include <string>
#include <vector>

class TWinControl;
class TForm;
class TEdit;

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    int Tag = 0;
    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return componentsView_; }
    TComponent* FindComponent(const std::string& name) const;

    // Creates a component owned by this one (and, for a control, with this one as
    // parent when this is a TWinControl), e.g. `Pozadi = Make<TImage>("Pozadi");`.
    template <class T, class... Args> T* Make(const std::string& name, Args&&... args) {
        auto p = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = p.get();
        raw->Name = name;
        Adopt(std::move(p));
        return raw;
    }

  protected:
    void Adopt(std::unique_ptr<TComponent> child);
    // Frees the owned components now, newest first. Destructors of classes whose
    // owned components need them whole (a parent of controls, the application)
    // call it before their own members go.
    void DestroyComponents();

  private:
    friend class TForm; // a freed form is taken from its owner
    friend class TApplication;
    std::unique_ptr<TComponent> TakeOwned(TComponent* c); // nullptr when not owned here
    TComponent* owner_;
    std::vector<std::unique_ptr<TComponent>> owned_;
    std::vector<TComponent*> componentsView_;
};

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    TRect ClientRect() const { return Bounds(0, 0, width_, height_); }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& h) { hint_ = h; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* p);
    TForm* ParentForm() const;
    void BringToFront();
    void SendToBack();
    // Screen (virtual desktop) coordinates of a point of this control.
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    // Visible here and in every parent up to a shown form.
    bool Showing() const;

    void Invalidate();
    // Paints now: composes and presents the desktop at once.
    void Repaint();
    void Update() { Repaint(); }

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Called by the toolkit's input routing; override to add behaviour.
    virtual void Click(); // a left press and release on this control
    virtual void MouseDown(TMouseButton b, TShiftState s, int x, int y);
    virtual void MouseUp(TMouseButton b, TShiftState s, int x, int y);
    virtual void MouseMove(TShiftState s, int x, int y);
    // The wheel turned `delta` notches (positive: away from the user) over this
    // control; false passes it on to the parent.
    virtual bool MouseWheel(TShiftState s, int delta);
    virtual void MouseEnter() {} // also sent to disabled controls
    virtual void MouseLeave() {}
    // Client coordinates; false where a window region excludes the point.
    virtual bool HitTest(int x, int y) const;
    // What input routing asks of a control without knowing its class: the
    // control as a parent of others, as an edit field taking the keyboard, and
    // whether Enter on its form presses it.
    virtual TWinControl* AsParent() { return nullptr; }
    virtual TEdit* AsEdit() { return nullptr; }
    virtual bool PressedByEnter() const { return false; }
    // The cursor shown over the control while its Cursor is crDefault (before
    // its parents are asked).
    virtual TCursor DefaultCursor() const { return crDefault; }
    // Paints the control at its client origin; the canvas is clipped to it.
    virtual void Paint(TCanvas& canvas);

  protected:
    void Changed(); // marks the desktop for composing

  private:
    friend class TWinControl;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true, enabled_ = true, showHint_ = false;
    TCursor cursor_ = crDefault;
    std::string hint_;
    TAlign align_ = TAlign::alNone;
    TWinControl* parent_ = nullptr;
};

class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    // Children in z-order, bottom first.
    const std::vector<TControl*>& Controls() const { return children_; }
    TWinControl* AsParent() override { return this; }
    void SetBounds(int left, int top, int width, int height) override;
    void Realign(); // lays out aligned children (alClient, alLeft, alRight, ...)
    TColor Color() const { return color_; }
    void SetColor(TColor c) {
        color_ = c;
        Changed();
    }

  protected:
    friend class TControl;
    std::vector<TControl*> children_;
    TColor color_ = clBtnFace;
};

class TImage : public TControl {
  public:
    explicit TImage(TComponent* owner);
    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) {
        stretch_ = v;
        Changed();
    }
    bool Center() const { return center_; }
    void SetCenter(bool v) {
        center_ = v;
        Changed();
    }
    // Draws the picture without the pixels of its transparent colour.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) {
        transparent_ = v;
        Changed();
    }
    bool IncrementalDisplay = false; // accepted; has no effect
    void Paint(TCanvas& canvas) override;

  private:
    void PictureChanged();
    TPicture picture_;
    bool autoSize_ = false, stretch_ = false, center_ = false, transparent_ = false;
};

class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* owner);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) {
        alignment_ = a;
        Changed();
    }
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout l) {
        layout_ = l;
        Changed();
    }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) {
        transparent_ = v;
        Changed();
    }
    TColor Color() const { return color_; }
    void SetColor(TColor c) {
        color_ = c;
        Changed();
    }
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void Paint(TCanvas& canvas) override;

  private:
    void Adjust(); // AutoSize
    std::string caption_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TTextLayout layout_ = TTextLayout::tlTop;
    bool wordWrap_ = false, autoSize_ = true, transparent_ = false;
    TColor color_ = clBtnFace;
    TFont font_;
};

// A rectangle of colour holding child controls; an optional window region (a
// polygon filled by the alternate rule, or a rounded rectangle) clips both its
// painting and the mouse.
class TPanel : public TWinControl {
  public:
    explicit TPanel(TComponent* owner);
    void SetRegionPolygon(const std::vector<TPoint>& points);
    void SetRegionRoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH);
    void ClearRegion();
    bool HasRegion() const { return roundRect_ || !polygon_.empty(); }
    bool InRegion(int x, int y) const;
    bool HitTest(int x, int y) const override;
    void Paint(TCanvas& canvas) override;
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) {
        caption_ = c;
        Changed();
    }
    TFont& Font() { return font_; }

  private:
    std::vector<TPoint> polygon_;
    bool roundRect_ = false;
    TRect rr_;
    int rrW_ = 0, rrH_ = 0;
    std::string caption_;
    TFont font_;
};

// A single-line text field (no border, flat). Accepts only characters the
// program's code page can hold.
class TEdit : public TWinControl {
  public:
    explicit TEdit(TComponent* owner);
    const std::string& Text() const { return text_; }
    void SetText(const std::string& t); // fires OnChange when the text changes
    TFont& Font() { return font_; }
    int TabOrder = 0;
    int MaxLength = 0; // 0: no limit
    void SetFocus();
    bool Focused() const;
    int CaretPos() const { return caret_; } // in characters
    TNotifyEvent OnChange;

    // Editing input (from the application's keyboard routing).
    void InsertText(const std::string& utf8);
    enum class EditKey { Backspace, Delete, Left, Right, Home, End };
    void EditKeyPress(EditKey k);
    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
    TEdit* AsEdit() override { return this; }
    TCursor DefaultCursor() const override { return crIBeam; }

  private:
    std::string text_;
    int caret_ = 0;
    TFont font_;
};

class TButton : public TWinControl {
  public:
    explicit TButton(TComponent* owner);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) {
        caption_ = c;
        Changed();
    }
    bool Default = false; // Enter on the form presses it
    bool PressedByEnter() const override { return Default; }
    void Paint(TCanvas& canvas) override;
    TFont& Font() { return font_; }

  private:
    std::string caption_;
    TFont font_;
};

// Runs OnTimer every Interval milliseconds of the application's clock while Enabled.
class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    TNotifyEvent OnTimer;
    // Used by the application's loop.
    std::uint32_t NextDue() const { return due_; }
    void Fire();

  private:
    void Restart();
    unsigned interval_ = 1000;
    bool enabled_ = true;
    std::uint32_t due_ = 0;
};
