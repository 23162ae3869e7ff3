#pragma once
// Runs a function in a forked child and returns its exit code (or 128 + signal),
// for tests that need a second process or limits that must not touch the runner.
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

inline int RunInChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}
