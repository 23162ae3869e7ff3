#pragma once
// The pointer shapes of the cursor table as SDL cursors, created once each.
#include "Backend.h"

#include <SDL.h>

#include <map>

class SdlCursors {
  public:
    SdlCursors() = default;
    ~SdlCursors() { Clear(); }
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;

    // nullptr hides the pointer.
    void Show(const CursorHandle& cursor);
    // Frees every cursor (before the video subsystem goes, which owns them).
    void Clear();
    // How many SDL cursors exist (for tests of the cache).
    int Created() const;
    bool Hidden() const { return hidden_; }

  private:
    SDL_Cursor* ForSystem(CursorImage::System s);
    SDL_Cursor* ForImage(const CursorHandle& c);
    struct Entry {
        CursorHandle keep; // holds the image so its address is never reused for another
        SDL_Cursor* cursor;
    };
    std::map<const CursorImage*, Entry> images_;
    std::map<CursorImage::System, SDL_Cursor*> system_;
    bool hidden_ = false;
};
