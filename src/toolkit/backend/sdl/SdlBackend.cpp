#include "SdlBackendImpl.h"

#include "Exception.h"
#include "FolderChooser.h"
#include "Graphics.h"
#include "Ticks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options) {
    return std::make_unique<SdlBackendImpl>(options);
}

SdlBackendImpl::SdlBackendImpl(const SdlOptions& options)
    : options_(options), translator_([this](int x, int y) { return WindowToDesktop(x, y); }) {
    if (const char* v = std::getenv("TARVENA_REFUSE_DISPLAY_SWITCH"); v && std::strcmp(v, "1") == 0)
        options_.refuseModes = true;
    // Ctrl+C and kill end the program at once, as for any other program; SDL
    // would turn them into a request to close that the program may refuse.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The desktop is composed in memory; copying it to the window needs no 3D
    // driver, and loading one costs more start-up time (a quarter of a second of
    // processor time) than presenting frames saves. SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The system's folder chooser takes the focus; the desktop must stay.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw ENoDisplay(std::string("Cannot open the display: ") + SDL_GetError());
    // Without a usable display SDL falls back to drivers that show nothing; a
    // program there would wait for ever for a pupil who cannot see it. Only when
    // asked for by name (SDL_VIDEODRIVER) are they what the user wants.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!driver || SDL_GetNumVideoDisplays() < 1 ||
        (invisible && !(asked && std::strcmp(asked, driver) == 0))) {
        const std::string name = driver ? driver : "none";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw ENoDisplay("No display to show a window on (video driver: " + name + ")");
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        mode_ = {desktop.w, desktop.h, static_cast<int>(SDL_BITSPERPIXEL(desktop.format))};
    } else {
        mode_ = {640, 480, 32};
    }
    monitor_ = mode_;
    SDL_StartTextInput();
}

SdlBackendImpl::~SdlBackendImpl() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    cursors_.Clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackendImpl::EnsureWindow() {
    if (window_) return;
    Uint32 flags = 0;
    int w = mode_.width, h = mode_.height;
    if (options_.fullscreen) {
        // Full screen over the monitor at its own resolution; scaling does the rest.
        // Created at the monitor's size too: without a window manager (a bare X
        // server) nobody else would make it cover the screen.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            w = desktop.w;
            h = desktop.h;
        }
    } else if (options_.smallWindow) {
        const int f = SmallWindowFactor(monitor_.width, monitor_.height);
        w *= f;
        h *= f;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) throw Exception(std::string("Cannot create the window: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw Exception(std::string("Cannot draw in the window: ") + SDL_GetError());
}

DesktopLayout SdlBackendImpl::Layout() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return LayoutDesktop(mode_.width, mode_.height, w, h);
}

TPoint SdlBackendImpl::WindowToDesktop(int x, int y) const {
    if (!window_) return {x, y};
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // On high-density screens a window point covers several output pixels.
    if (ww > 0 && wh > 0 && (ww != ow || wh != oh)) {
        x = static_cast<int>(std::int64_t(x) * ow / ww);
        y = static_cast<int>(std::int64_t(y) * oh / wh);
    }
    return OutputToDesktop(LayoutDesktop(mode_.width, mode_.height, ow, oh), x, y);
}

namespace {
bool AllBlack(const TBitmap& b) {
    for (int y = 0; y < b.Height(); ++y) {
        const std::uint32_t* row = b.ScanLine(y);
        for (int x = 0; x < b.Width(); ++x)
            if (row[x] & 0xFFFFFFu) return false;
    }
    return true;
}
} // namespace

void SdlBackendImpl::Present(const TBitmap& desktop) {
    const int w = desktop.Width(), h = desktop.Height();
    if (w <= 0 || h <= 0) return;
    // A desktop with nothing on it yet is no reason for a black full-screen
    // window: a message before the first form (a broken configuration) then
    // stands alone, as it should.
    if (!window_ && AllBlack(desktop)) return;
    EnsureWindow();
    if (!texture_ || w != textureWidth_ || h != textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        // The desktop's 0xFFRRGGBB pixels are this format as they lie in memory.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture_) return;
        textureWidth_ = w;
        textureHeight_ = h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + std::size_t(y) * pitch, desktop.ScanLine(y),
                    std::size_t(w) * 4);
    SDL_UnlockTexture(texture_);
    haveFrame_ = true;
    Redraw();
}

void SdlBackendImpl::Redraw() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ && haveFrame_) {
        const DesktopLayout l = Layout();
        SDL_SetTextureScaleMode(texture_, l.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        const SDL_Rect dst{l.target.Left, l.target.Top, l.target.Width(), l.target.Height()};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

void SdlBackendImpl::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
        Redraw();
        break;
    default:
        break;
    }
}

std::optional<InputEvent> SdlBackendImpl::NextEvent(std::optional<std::uint32_t> deadline) {
    for (;;) {
        const std::uint32_t now = Ticks();
        sound_.Tidy(now);
        SDL_Event ev;
        bool got;
        if (deadline && !TickBefore(now, *deadline)) {
            // Past the deadline: hand out what is already there, wait for nothing.
            got = SDL_PollEvent(&ev) == 1;
            if (!got) return std::nullopt;
        } else {
            std::optional<std::uint32_t> wake = deadline;
            if (auto tidy = sound_.NextTidy(); tidy && (!wake || TickBefore(*tidy, *wake)))
                wake = tidy;
            if (wake) {
                const std::uint32_t wait = TickBefore(now, *wake) ? *wake - now : 0;
                got = SDL_WaitEventTimeout(
                          &ev, static_cast<int>(std::min<std::uint32_t>(wait, INT_MAX))) == 1;
            } else {
                got = SDL_WaitEvent(&ev) == 1;
                if (!got) SDL_Delay(10); // a failing wait must not turn into a busy loop
            }
            if (!got) continue;
        }
        if (ev.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(ev.window);
            continue;
        }
        if (auto e = translator_.Translate(ev, SDL_GetModState())) return e;
    }
}

bool SdlBackendImpl::TestMode(const DisplayMode& mode) {
    if (options_.refuseModes) return false;
    const int b = mode.bitsPerPixel;
    return mode.width > 0 && mode.height > 0 && mode.width <= 16384 && mode.height <= 16384 &&
           (b == 8 || b == 15 || b == 16 || b == 24 || b == 32);
}

void SdlBackendImpl::SetMode(const DisplayMode& mode) {
    if (mode.width <= 0 || mode.height <= 0) return;
    mode_ = mode;
    if (!window_) return;
    // A window (not full screen) follows the desktop's size; a full-screen one
    // keeps the monitor's and scales.
    if (!options_.fullscreen) {
        const int f = options_.smallWindow ? SmallWindowFactor(monitor_.width, monitor_.height) : 1;
        SDL_SetWindowSize(window_, mode.width * f, mode.height * f);
    }
    haveFrame_ = false; // the old frame has the old size; bars only until the next one
    Redraw();
}

FolderChoice SdlBackendImpl::SelectDirectory(const std::string& prompt, const std::string& root,
                                             const std::string& folder) {
    const folderchooser::Outcome o = folderchooser::Choose(prompt, root, folder, chooserSearchPath);
    return {o.chooserFound, o.folder};
}
