#include "SingleInstance.h"
#include "ChildProcess.h"
#include "FileBytes.h"
#include "TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

// A name no running copy of the program uses.
std::string UniqueName(const std::string& base) {
    return base + " " + std::to_string(::getpid()) + " " +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Forks a child that takes the token, says so through a pipe and then waits
// until it is killed.
pid_t StartHolder(const std::string& name) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        bool exists = false;
        auto token = NamedToken::Create(name, exists);
        char answer = token ? 'y' : 'n';
        (void)!::write(fds[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(fds[1]);
    char answer = 0;
    (void)!::read(fds[0], &answer, 1);
    ::close(fds[0]);
    if (answer != 'y') {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

TEST(NamedToken, ASecondProcessSeesTheTokenTakenAndTakesItAfterTheHolderDies) {
    const std::string name = UniqueName("Tarvena Zeměpis");
    pid_t holder = StartHolder(name);
    ASSERT_GT(holder, 0);

    bool exists = false;
    EXPECT_EQ(NamedToken::Create(name, exists), nullptr);
    EXPECT_TRUE(exists);

    Kill(holder); // killed, not ended in order: the kernel still drops the lock
    auto token = NamedToken::Create(name, exists);
    EXPECT_NE(token, nullptr);
    EXPECT_FALSE(exists);
}

TEST(NamedToken, AnotherProcessIsRefusedWhileThisOneHoldsItAndAdmittedAfterwards) {
    const std::string name = UniqueName("Tarvena Zeměpis");
    auto tryInChild = [&] {
        return RunInChild([&] {
            bool exists = false;
            auto token = NamedToken::Create(name, exists);
            return token ? 0 : (exists ? 1 : 2);
        });
    };
    bool exists = true;
    auto token = NamedToken::Create(name, exists);
    ASSERT_NE(token, nullptr);
    EXPECT_FALSE(exists);
    EXPECT_EQ(tryInChild(), 1);
    token.reset();
    EXPECT_EQ(tryInChild(), 0);
}

TEST(NamedToken, DifferentNamesDoNotMeetAndNamesCannotFormPaths) {
    const std::string base = UniqueName("x");
    TempFolder dir;
    const std::string escaping = "../../" + dir.str().substr(1) + "/escaped";
    pid_t holder = StartHolder(base + "/a");
    ASSERT_GT(holder, 0);
    bool exists = true;
    auto other = NamedToken::Create(base + "/b", exists);
    EXPECT_NE(other, nullptr);
    EXPECT_FALSE(exists);
    auto odd = NamedToken::Create(escaping, exists);
    EXPECT_NE(odd, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    auto longName = NamedToken::Create(std::string(1000, 'n') + base, exists);
    EXPECT_NE(longName, nullptr);
    Kill(holder);
}
