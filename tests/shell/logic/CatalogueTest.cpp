// The game-kind catalogue and the topic groups: what the program and the
// content tool both read.
#include "Exception.h"
#include "GameKinds.h"
#include "TopicGroups.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

TEST(GameKinds, EveryNumberOneToFourNamesItsOwnRowAndNoOtherNumberDoes) {
    for (int n = 1; n <= kGameKindCount; ++n) {
        const TGameKindInfo* info = FindGameKind(n);
        ASSERT_NE(info, nullptr) << n;
        EXPECT_EQ(Number(info->Kind), n);
        EXPECT_EQ(&GameKindInfo(info->Kind), info);
    }
    for (int n : {-1, 0, 5, 255})
        EXPECT_EQ(FindGameKind(n), nullptr) << n;
    EXPECT_EQ(GameKinds().size(), static_cast<std::size_t>(kGameKindCount));
}

TEST(GameKinds, NoTwoKindsShareAFileAScreenCodeOrAnExport) {
    std::set<char> questions, results;
    std::set<std::uint16_t> codes;
    std::set<std::string> exports, titles;
    for (const TGameKindInfo& kind : GameKinds()) {
        if (kind.QuestionLetter) EXPECT_TRUE(questions.insert(kind.QuestionLetter).second);
        EXPECT_TRUE(results.insert(kind.ResultLetter).second);
        EXPECT_TRUE(codes.insert(kind.ReturnTo).second);
        if (kind.PrintExport) EXPECT_TRUE(exports.insert(kind.PrintExport).second);
        EXPECT_TRUE(titles.insert(kind.TitlePicture).second);
    }
    EXPECT_FALSE(codes.contains(rtTestSummary));
    EXPECT_FALSE(codes.contains(rtSetup));
}

TEST(GameKinds, QuestionFilesAreTopicInDecimalAndTheKindsLetterExceptForPictureTasks) {
    EXPECT_EQ(QuestionFileName("C:\\TZ\\", 7, TGameKind::Test), "C:\\TZ\\7_a.dat");
    EXPECT_EQ(QuestionFileName("C:\\TZ\\", 12, TGameKind::Matching), "C:\\TZ\\12_b.dat");
    EXPECT_EQ(QuestionFileName("/hd/", 18, TGameKind::TrueFalse), "/hd/18_c.dat");
    EXPECT_THROW(QuestionFileName("/hd/", 1, TGameKind::Pictures), Exception);
}

TEST(TopicGroups, EveryTopicLiesInExactlyOneGroupInOrder) {
    int next = 1;
    int group = 1;
    for (const TTopicGroup& g : TopicGroups()) {
        EXPECT_EQ(g.FirstTopic, next) << "group " << group;
        EXPECT_GT(g.TopicCount, 0);
        EXPECT_LE(g.TopicCount, 6) << "the topic screen has six buttons";
        for (int t = g.FirstTopic; t < g.FirstTopic + g.TopicCount; ++t)
            EXPECT_EQ(GroupOfTopic(t), group) << "topic " << t;
        next += g.TopicCount;
        ++group;
    }
    EXPECT_EQ(next, kTopicCount + 1);
    EXPECT_THROW(GroupOfTopic(0), std::out_of_range);
    EXPECT_THROW(GroupOfTopic(kTopicCount + 1), std::out_of_range);
}
