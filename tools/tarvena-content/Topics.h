#pragma once
// The names the artwork writes: topics, topic groups and game kinds.
#include <string>

inline constexpr int kTopicCount = 18;
inline constexpr int kGroupCount = 5;

// Topic titles 1..18, as the pupils read them.
std::string TopicTitle(int topic);
// Group 1..5 of a topic, and a group's name and topics.
int GroupOfTopic(int topic);
const std::string& GroupName(int group);
int GroupFirstTopic(int group);
int GroupTopicCount(int group);

// Game kinds 1..4: 1 test, 2 matching, 3 true/false, 4 picture tasks.
const std::string& GameKindName(int kind);
