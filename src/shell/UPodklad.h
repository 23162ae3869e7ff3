#pragma once
// The black background window behind every screen. It has no code of its own:
// its settings are the whole of it.
#include "Forms.h"

class TPodklad : public TForm {
  public:
    explicit TPodklad(TComponent* owner);
};

extern TPodklad* Podklad;
