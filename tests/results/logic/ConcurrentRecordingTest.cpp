// A class finishing a test at the same moment, every pupil's computer recording
// into one shared installation: no entry that belongs in the best ten and no log
// line may be lost.
#include "Cp1250.h"
#include "FileBytes.h"
#include "LocaleFormat.h"
#include "ResultsLogic.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TResultInput Pupil(int k, const std::string& hd) {
    TResultInput in;
    in.PupilName = "Žák " + std::to_string(k);
    in.TopicNo = 1;
    in.GameKind = 1;
    // Twenty answers each and a different score each: one right order.
    in.RightCount = static_cast<std::uint8_t>(k % 21);
    in.WrongCount = static_cast<std::uint8_t>(20 - k % 21);
    in.HdPath = hd;
    in.Now.tm_year = 126;
    in.Now.tm_mon = 11;
    in.Now.tm_mday = 15;
    in.Now.tm_hour = 11;
    in.Now.tm_min = 45;
    return in;
}

// What one pupil's copy of the quiz does: load the table when the game ends,
// record, show the table a moment, save when the pupil leaves it.
int Record(int k, const std::string& hd, unsigned seed) {
    TResultsTable table;
    table.LoadGrades(hd);
    table.LoadResults(hd + "1_a.res");
    table.AddResult(Pupil(k, hd));
    ::usleep(seed % 4000);
    if (table.SaveNeeded) table.SaveResults();
    return 0;
}

} // namespace

TEST(ConcurrentRecording, ManyPupilsAtOnceKeepTheBestTenAndEveryLogRecordWhole) {
    constexpr int Pupils = 21; // scores 0..20 of twenty, each once
    // TARVENA_ROUNDS=100 for the long run; a few rounds already catch a lost update.
    const int Rounds =
        std::getenv("TARVENA_ROUNDS") ? std::atoi(std::getenv("TARVENA_ROUNDS")) : 20;
    for (int round = 0; round < Rounds; ++round) {
        TempFolder dir;
        const std::string hd = dir.str() + "/";
        dir.Write("1_a.res", "");
        dir.Write("Vysledky.dat", "");
        dir.Write("Znamky.dat", "0|29|\r\n30|49|\r\n50|69|\r\n70|89|\r\n90|100|\r\n");
        std::vector<pid_t> children;
        for (int k = 0; k < Pupils + 4; ++k) {
            pid_t pid = ::fork();
            if (pid == 0) {
                int code = 97;
                try {
                    code = Record(k, hd, static_cast<unsigned>(k * 7919 + round * 104729));
                } catch (...) {
                }
                ::_exit(code);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }

        // Every recorded entry, ranked as the table ranks them.
        std::vector<TResultEntry> all;
        std::string expectedLog;
        TResultsTable grading;
        grading.LoadGrades(hd);
        for (int k = 0; k < Pupils + 4; ++k) {
            TResultInput in = Pupil(k, hd);
            TResultEntry e{in.PupilName, in.RightCount, in.WrongCount,
                           results::GradeFor(grading.Grades,
                                             results::Percentage(in.RightCount, in.WrongCount))};
            all.push_back(e);
        }
        std::stable_sort(all.begin(), all.end(), results::RanksAbove);
        const auto saved = results::ParseEntries([&] {
            std::string b = ReadBytes(dir.path() / "1_a.res");
            return std::vector<std::uint8_t>(b.begin(), b.end());
        }());
        ASSERT_EQ(saved.size(), 10u) << "round " << round;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            // Pupils k and k + 21 share a score; either may hold the place.
            EXPECT_EQ(saved[i].Right, all[i].Right) << "round " << round << " place " << i;
            EXPECT_EQ(saved[i].Grade, all[i].Grade) << "round " << round << " place " << i;
        }

        // The log: each pupil's four lines once and whole, nothing else.
        const std::string log = ReadBytes(dir.path() / "Vysledky.dat");
        std::size_t total = 0;
        for (int k = 0; k < Pupils + 4; ++k) {
            TResultInput in = Pupil(k, hd);
            TResultEntry e{cp1250::ToUtf8(cp1250::FromUtf8(in.PupilName)), in.RightCount,
                           in.WrongCount,
                           results::GradeFor(grading.Grades,
                                             results::Percentage(in.RightCount, in.WrongCount))};
            const std::string record = results::LogEntry(
                in.PupilName, 1, 1, e, localefmt::ShortDate(in.Now), localefmt::ShortTime(in.Now));
            const auto at = log.find(record);
            ASSERT_NE(at, std::string::npos) << "round " << round << " pupil " << k;
            EXPECT_EQ(log.find(record, at + 1), std::string::npos);
            total += record.size();
        }
        ASSERT_EQ(log.size(), total) << "round " << round;
    }
}
