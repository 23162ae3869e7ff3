// The question files generated from content/ as the games read them: every topic
// with sources fills the longest game of each of the three kinds, and two rounds
// of matching can each be solved, which needs ten different answers in a round.
#include "MatchingLogic.h"
#include "QuestionFiles.h"
#include "Random.h"
#include "RowDrawLogic.h"
#include "TestLogic.h"
#include "TrueFalseLogic.h"
#include "ULChSet.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class PlayableQuestions : public ::testing::Test {
  protected:
    void SetUp() override {
        install_ = fs::temp_directory_path() / ("tarvena-playable-" + std::to_string(::getpid()));
        fs::remove_all(install_);
        std::string error;
        ASSERT_GE(BuildQuestionFiles(fs::path(TARVENA_SOURCE_DIR) / "content", install_, {}, error),
                  0)
            << error;
        hdPath_ = install_.string() + "/";
    }
    void TearDown() override { fs::remove_all(install_); }

    fs::path install_;
    std::string hdPath_;
};

TEST_F(PlayableQuestions, EveryTopicWithQuestionsFillsAGameOfTwentyOfEachKind) {
    Mt19937Random random(2026);
    int topics = 0;
    for (int topic = 1; topic <= 18; ++topic) {
        if (!fs::exists(TestQuestionFile(hdPath_, topic))) continue;
        ++topics;
        SCOPED_TRACE("topic " + std::to_string(topic));

        const auto records = LoadQuestionFile(TestQuestionFile(hdPath_, topic), random);
        EXPECT_EQ(LargestExampleCount(records.size()), 20);

        EXPECT_GE(
            spravne::CountStatements(ReadQuestionLines(spravne::QuestionFile(hdPath_, topic))),
            20u);

        const auto pairs = ReadQuestionLines(spoj::QuestionFile(hdPath_, topic));
        ASSERT_GE(spoj::CountPairs(pairs), 20u);
        // A game of 20: two rounds of ten, the second never drawing the first's lines.
        TLChSet used(30), roundLines(10);
        std::set<std::string> asked;
        for (int round = 0; round < 2; ++round) {
            spoj::TMatchingRound r;
            r.Draw(pairs, 10, used, roundLines, random);
            for (int row = 1; row <= 10; ++row) {
                EXPECT_TRUE(asked.insert(r.Question(row)).second) << r.Question(row);
                // The pupil drags the row's answer beside it.
                for (int slot = row; slot <= 10; ++slot)
                    if (r.SlotText(slot) == r.RightAnswer(row)) {
                        r.Exchange(row, slot);
                        break;
                    }
            }
            for (int row = 1; row <= 10; ++row)
                EXPECT_TRUE(r.RowIsRight(row)) << r.Question(row);
            for (int line : roundLines.Items)
                if (line >= 0) used.Add(line);
        }
    }
    // Topics 1-9 are written; the others follow.
    EXPECT_GE(topics, 9);
}

} // namespace
