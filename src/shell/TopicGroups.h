#pragma once
// The five topic groups of the topic screen and the topics each holds; the
// content tool draws its group and topic pictures from the same table.
#include <span>

inline constexpr int kTopicCount = 18;
inline constexpr int kTopicGroupCount = 5;

struct TTopicGroup {
    int FirstTopic; // the group's topics are FirstTopic .. FirstTopic + TopicCount - 1
    int TopicCount;
};

// Groups 1..5 at [0..4].
std::span<const TTopicGroup> TopicGroups();
// The group 1..5 a topic 1..18 belongs to; std::out_of_range for any other number.
int GroupOfTopic(int topic);
