#pragma once
// The summary of a test of 5 or 10 questions: ten places, one per row.
#include "TestSummary.h"

class TwndTestSum : public TTestSummary {
  public:
    explicit TwndTestSum(TComponent* owner);
};

extern TwndTestSum* wndTestSum;
