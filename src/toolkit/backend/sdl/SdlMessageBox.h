#pragma once
// Modal message boxes through SDL's own dialog (it needs no window of ours, so
// it also serves before the first form exists).
#include <SDL.h>

#include <string>
#include <vector>

struct MessageBoxLayout {
    Uint32 sdlFlags = 0; // icon kind and button order
    std::string text;    // line breaks as plain '\n'
    struct Button {
        int answer;
        Uint32 sdlFlags; // which of Enter and Esc choose it
        std::string label;
    };
    std::vector<Button> buttons; // left to right
    int closedAnswer = 0;        // the answer when the box is closed without a button
};

// Buttons, keys and icon for the program's flags. Enter chooses the first
// button (OK, Ano), Esc and closing the box the last (OK, Ne).
MessageBoxLayout LayOutMessageBox(const std::string& text, unsigned flags);

// Shows the box over `parent` (may be null) and waits for the answer. When the
// system cannot show a box at all, the text goes to stderr and the answer is
// the one for closing the box.
int ShowSdlMessageBox(SDL_Window* parent, const std::string& caption, const std::string& text,
                      unsigned flags);
