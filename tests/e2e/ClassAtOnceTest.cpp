// Two pupils at two computers sharing one installation folder, as a class does
// with a network folder: two copies of the real quiz on two X servers play a
// test of the same topic and finish it within the same second. Both results
// must be in the table file and both records whole in the log.
#include "Graphics.h"
#include "RoadScreens.h"
#include "RoadSupport.h"
#include "XvfbHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

using namespace road;

namespace {

struct Record {
    std::string name;
    RoadCounts counts;
};

// Better grade first, then more right answers, then fewer wrong ones.
bool InOrder(const Record& a, const Record& b) {
    if (a.counts.grade != b.counts.grade) return a.counts.grade < b.counts.grade;
    if (a.counts.right != b.counts.right) return a.counts.right > b.counts.right;
    return a.counts.wrong <= b.counts.wrong;
}

std::vector<Record> TableRecords(const std::string& bytes) {
    std::vector<Record> out;
    for (std::size_t at = 0; at + 34 <= bytes.size(); at += 34) {
        const std::size_t length = static_cast<unsigned char>(bytes[at]);
        Record r;
        r.name = bytes.substr(at + 1, std::min<std::size_t>(length, 30));
        r.counts.right = static_cast<unsigned char>(bytes[at + 31]);
        r.counts.wrong = static_cast<unsigned char>(bytes[at + 32]);
        r.counts.grade = static_cast<unsigned char>(bytes[at + 33]);
        out.push_back(r);
    }
    return out;
}

TEST(ClassOnXvfb, TwoPupilsFinishingAtTheSameSecondBothEnterTheTableAndTheLog) {
    if (!XvfbHarness::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    GeneratedInstallation installation;
    ASSERT_TRUE(installation.Made()) << installation.ToolOutput();
    const std::string hd = installation.Hd();

    // Each display has a runtime folder of its own, as two computers have: the
    // one-copy token does not keep the second quiz from starting.
    Pupil eva(installation, "class-eva-"), jan(installation, "class-jan-");
    eva.Start();
    jan.Start();

    // Both play at once, each at their own pace, up to the evaluated summary.
    auto play = [](Pupil& pupil, const std::string& name) {
        pupil.ToSetupOfTopic1();
        if (::testing::Test::HasFatalFailure()) return;
        pupil.SetUpFiveQuestionTest(name);
        if (::testing::Test::HasFatalFailure()) return;
        pupil.AnswerFiveQuestions();
        if (::testing::Test::HasFatalFailure()) return;
        pupil.Evaluate();
    };
    std::thread janPlays(play, std::ref(jan), "Jan");
    play(eva, "Eva");
    janPlays.join();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // Continue on both at once: each records to the log and reads the table as
    // it is now; leaving both tables at once saves both.
    const std::time_t recordedFrom = std::time(nullptr);
    eva.X().Click(kPokr.x, kPokr.y);
    jan.X().Click(kPokr.x, kPokr.y);
    ASSERT_TRUE(eva.WaitForScreen("table", "09-table"));
    ASSERT_TRUE(jan.WaitForScreen("table", "09-table"));
    const std::time_t recordedTo = std::time(nullptr);
    eva.X().Click(kToolbarRight.x, kToolbarRight.y);
    jan.X().Click(kToolbarRight.x, kToolbarRight.y);
    ASSERT_TRUE(eva.WaitForScreen("setup", "10-setup-again"));
    ASSERT_TRUE(jan.WaitForScreen("setup", "10-setup-again"));

    // The table file holds both entries, whole and ranked.
    std::string table;
    ASSERT_TRUE(WaitUntil(
        [&] {
            table = ReadText(hd + "1_a.res");
            return table.size() == 68;
        },
        60s))
        << "the table file holds " << table.size() << " bytes, not two records of 34";
    const std::vector<Record> records = TableRecords(table);
    std::vector<std::string> names;
    for (const Record& r : records)
        names.push_back(r.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Eva", "Jan"})) << "both pupils are in the table";
    EXPECT_TRUE(InOrder(records[0], records[1])) << "the better result comes first";
    for (const Record& r : records) {
        EXPECT_EQ(r.counts.right + r.counts.wrong, 5) << r.name;
        const auto grade =
            GradeFromZnamky(ReadText(hd + "Znamky.dat"), r.counts.right, r.counts.wrong);
        EXPECT_EQ(grade.value_or(-1), r.counts.grade) << r.name;
    }

    // The log holds both records of four lines each, one after the other, in
    // either order, never interleaved.
    const std::string log = ReadText(hd + "Vysledky.dat");
    bool matched = false;
    const auto stamps = StampsAround(recordedFrom, recordedTo);
    for (const auto& [d1, t1] : stamps)
        for (const auto& [d2, t2] : stamps) {
            const std::string a = LogRecord(records[0].name, records[0].counts, d1, t1);
            const std::string b = LogRecord(records[1].name, records[1].counts, d2, t2);
            matched = matched || log == a + b || log == b + a;
        }
    EXPECT_TRUE(matched) << "Vysledky.dat holds:\n" << ShowCp1250(log);
}

} // namespace
