#include "UTestSum.h"

TwndTestSum* wndTestSum = nullptr;

namespace {

std::vector<TPlaceLayout> TenRows() {
    std::vector<TPlaceLayout> places;
    for (int p = 1; p <= 10; ++p) {
        places.push_back({.Position = p,
                          .LabelLeft = 85,
                          .LabelTop = 106 + 36 * (p - 1),
                          .LabelWidth = 470,
                          .IconLeft = 569,
                          .IconTop = 101 + 36 * (p - 1)});
    }
    return places;
}

} // namespace

TwndTestSum::TwndTestSum(TComponent* owner) : TTestSummary(owner, TenRows()) {
    Name = "wndTestSum";
}
