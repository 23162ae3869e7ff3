#pragma once
// The real backend: one SDL window shows the virtual desktop, scaled to the
// monitor with black bars; the monitor's own mode is never changed.
#include "Backend.h"

#include <memory>

struct SdlOptions {
    // Start full screen on the monitor (the program) or in a window (tests, demos).
    bool fullscreen = true;
    // Refuse display-mode switches (a display that cannot switch; for tests).
    bool refuseModes = false;
};

std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options = {});
