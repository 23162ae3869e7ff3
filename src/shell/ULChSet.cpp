#include "ULChSet.h"

#include <algorithm>

TLChSet::TLChSet(int capacity) : Items(static_cast<std::size_t>(std::max(capacity, 0)), -1) {}

bool TLChSet::Contains(std::int32_t value) const {
    return std::find(Items.begin(), Items.end(), value) != Items.end();
}

bool TLChSet::Add(std::int32_t value) {
    if (Contains(value)) return true;
    auto slot = std::find(Items.begin(), Items.end(), -1);
    if (slot == Items.end()) return false;
    *slot = value;
    return true;
}

void TLChSet::Clear() {
    std::fill(Items.begin(), Items.end(), -1);
}
