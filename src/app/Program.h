#pragma once
// The program entry of the quiz: one copy at a time, the exception handler, the
// shared services, the display switch, the title page while every screen is
// created, the message loop, and the orderly end.
#include "Backend.h"
#include "Forms.h"

#include <memory>

// Switches the virtual display when the backend accepts the mode (it is tested
// first); false when refused, with nothing changed.
bool ChangeDisplayMode(int width, int height, int bitsPerPixel);

// The application-wide exception event: a missing installed file ends the program
// in order with the reinstall message; every other exception is ignored.
class TExceptionHandler {
  public:
    void HandleException(TObject* sender, Exception& e);
};

// Runs the whole program on the given backend and returns its exit code.
int GeotarvMain(std::unique_ptr<Backend> backend);
