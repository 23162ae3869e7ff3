#include "TopicGroups.h"

#include <array>
#include <stdexcept>

namespace {

constexpr std::array<TTopicGroup, kTopicGroupCount> kGroups = {{
    {1, 3},  // Země a mapa
    {4, 3},  // Oceány
    {7, 5},  // Světadíly
    {12, 4}, // Svět a lidé
    {16, 3}, // Česká republika
}};

static_assert(kGroups.back().FirstTopic + kGroups.back().TopicCount - 1 == kTopicCount);

} // namespace

std::span<const TTopicGroup> TopicGroups() {
    return kGroups;
}

int GroupOfTopic(int topic) {
    if (topic < 1 || topic > kTopicCount) throw std::out_of_range("topic number");
    int group = 1;
    while (group < kTopicGroupCount && topic >= kGroups[static_cast<std::size_t>(group)].FirstTopic)
        ++group;
    return group;
}
