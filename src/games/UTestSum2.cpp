#include "UTestSum2.h"

TwndTestSum2* wndTestSum2 = nullptr;

namespace {

// lbOt1..lbOt10 / Odp1..Odp10 form the left column (places 1, 3, … 19),
// lbOt11..lbOt20 / Odp11..Odp20 the right one (places 2, 4, … 20).
std::vector<TPlaceLayout> TwoColumns() {
    std::vector<TPlaceLayout> places;
    for (int r = 1; r <= 10; ++r) {
        places.push_back({.Position = 2 * r - 1,
                          .LabelLeft = 19,
                          .LabelTop = 106 + 36 * (r - 1),
                          .LabelWidth = 248,
                          .IconLeft = 278,
                          .IconTop = 101 + 36 * (r - 1)});
    }
    for (int r = 1; r <= 10; ++r) {
        places.push_back({.Position = 2 * r,
                          .LabelLeft = 346,
                          .LabelTop = 106 + 36 * (r - 1),
                          .LabelWidth = 250,
                          .IconLeft = 605,
                          .IconTop = 101 + 36 * (r - 1)});
    }
    return places;
}

} // namespace

TwndTestSum2::TwndTestSum2(TComponent* owner) : TTestSummary(owner, TwoColumns()) {
    Name = "wndTestSum2";
}
