#include "FolderChooser.h"

#include "Paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace folderchooser {

std::optional<std::string> FindProgram(const std::string& name, const std::string& searchPath) {
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        std::string dir = searchPath.substr(start, end - start);
        start = end + 1;
        if (dir.empty()) continue; // an empty entry would mean the working folder: not trusted
        const std::string candidate = dir + "/" + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> ZenityArguments(const std::string& prompt, const std::string& root,
                                         const std::string& folder) {
    std::vector<std::string> args{"--file-selection", "--directory", "--title=" + prompt};
    // Start where the folder (or else the root) really is; the program may hand
    // over a path written with '\' in any letter case.
    for (const std::string* start : {&folder, &root}) {
        if (start->empty()) continue;
        if (auto resolved = paths::Resolve(*start)) {
            std::string dir = resolved->string();
            if (dir.empty() || dir.back() != '/') dir += '/';
            args.push_back("--filename=" + dir);
            break;
        }
    }
    return args;
}

std::optional<std::string> ChosenFolder(const std::string& output) {
    std::string s = output;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    if (s.empty()) return std::nullopt;
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

namespace {
// Reads all of fd until end of file.
std::string ReadAll(int fd) {
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return out;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}
} // namespace

Outcome Choose(const std::string& prompt, const std::string& root, const std::string& folder,
               std::optional<std::string> searchPath) {
    Outcome outcome;
    if (!searchPath) {
        const char* p = std::getenv("PATH");
        searchPath = p ? p : "";
    }
    const auto program = FindProgram("zenity", *searchPath);
    if (!program) return outcome;

    std::vector<std::string> args = ZenityArguments(prompt, root, folder);
    args.insert(args.begin(), *program);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    // zenity reports GTK warnings on stderr; they are no concern of the pupil's.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        return outcome;
    }
    const std::string output = ReadAll(pipeFds[0]);
    ::close(pipeFds[0]);
    const int status = WaitFor(pid);

    // 127: the program was found but could not be executed (posix_spawn may report it so).
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return outcome;
    outcome.chooserFound = true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) outcome.folder = ChosenFolder(output);
    return outcome;
}

} // namespace folderchooser
