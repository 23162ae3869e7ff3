#pragma once
// The one place where SDL events become the toolkit's InputEvent. Everything a
// pupil does passes through Translate, so a session can be recorded here.
#include "Backend.h"

#include <SDL.h>

#include <functional>
#include <optional>

class SdlEventTranslator {
  public:
    // Maps window coordinates to virtual desktop coordinates.
    using Mapper = std::function<TPoint(int x, int y)>;
    explicit SdlEventTranslator(Mapper map) : map_(std::move(map)) {}

    // Nothing for events the toolkit does not take (window events and the like).
    // `mods` is the keyboard's modifier state when the event is handled.
    std::optional<InputEvent> Translate(const SDL_Event& e, SDL_Keymod mods);

    static TShiftState ShiftFromMods(SDL_Keymod mods);
    static Key KeyFromKeycode(SDL_Keycode k);

  private:
    Mapper map_;
    // Mouse buttons held, from the button events themselves (SDL's polled state
    // may already be ahead of the event being handled).
    TShiftState buttons_ = 0;
};
