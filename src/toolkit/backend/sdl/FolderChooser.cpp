#include "FolderChooser.h"

#include "Paths.h"
#include "Process.h"

namespace folderchooser {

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

Outcome Choose(const std::string& prompt, const std::string& root, const std::string& folder,
               std::optional<std::string> searchPath) {
    Outcome outcome;
    const auto program =
        process::FindProgram("zenity", searchPath ? *searchPath : process::SearchPath());
    if (!program) return outcome;
    std::vector<std::string> args = ZenityArguments(prompt, root, folder);
    args.insert(args.begin(), *program);
    // zenity's GTK warnings on its error output are no concern of the pupil's.
    const process::Finished run = process::RunCaptured(args);
    if (!run.ran) return outcome;
    outcome.chooserFound = true;
    if (run.exited && run.exitCode == 0) outcome.folder = ChosenFolder(run.output);
    return outcome;
}

} // namespace folderchooser
