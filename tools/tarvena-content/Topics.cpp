#include "Topics.h"

#include "ResultsLogic.h"

#include <array>
#include <stdexcept>

namespace {

const std::array<std::string, kGroupCount> kGroups = {
    "Země a mapa", "Oceány", "Světadíly", "Svět a lidé", "Česká republika",
};

// First topic and topic count of each group, as the topic screen lays them out.
constexpr std::array<int, kGroupCount> kFirst = {1, 4, 7, 12, 16};
constexpr std::array<int, kGroupCount> kCount = {3, 3, 5, 4, 3};

const std::array<std::string, 4> kKinds = {"Test", "Spojovačky", "Správnost", "Obrázky"};

} // namespace

// The same titles the result log writes, so pictures and log always agree.
std::string TopicTitle(int topic) {
    if (topic < 1 || topic > kTopicCount) throw std::out_of_range("topic number");
    return results::TopicTitle(topic);
}

int GroupOfTopic(int topic) {
    for (int g = kGroupCount; g >= 1; --g)
        if (topic >= kFirst[static_cast<std::size_t>(g - 1)]) return g;
    throw std::out_of_range("topic number");
}

const std::string& GroupName(int group) {
    return kGroups.at(static_cast<std::size_t>(group - 1));
}
int GroupFirstTopic(int group) {
    return kFirst.at(static_cast<std::size_t>(group - 1));
}
int GroupTopicCount(int group) {
    return kCount.at(static_cast<std::size_t>(group - 1));
}

const std::string& GameKindName(int kind) {
    return kKinds.at(static_cast<std::size_t>(kind - 1));
}
