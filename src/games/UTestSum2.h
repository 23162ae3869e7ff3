#pragma once
// The summary of a test of 15 or 20 questions: twenty places in two columns,
// read left to right, then down.
#include "TestSummary.h"

class TwndTestSum2 : public TTestSummary {
  public:
    explicit TwndTestSum2(TComponent* owner);
};

extern TwndTestSum2* wndTestSum2;
