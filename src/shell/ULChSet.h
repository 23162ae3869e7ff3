#pragma once
// A fixed-capacity set of integers: -1 marks an empty slot, members fill the
// lowest free slot in the order they are added. The games keep question-file
// line numbers in it so that a question is not repeated.
#include <cstdint>
#include <vector>

class TLChSet {
  public:
    // All `capacity` slots empty.
    explicit TLChSet(int capacity);

    bool Contains(std::int32_t value) const;
    // True when the value is (now or already) a member; false when the set is
    // full and nothing changed.
    bool Add(std::int32_t value);
    void Clear();

    std::vector<std::int32_t> Items;
};
