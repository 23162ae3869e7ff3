#pragma once
// Creates the quiz's screens through the application, in their fixed order; the
// first one, the topic screen, is the main form.
void CreateScreens();
