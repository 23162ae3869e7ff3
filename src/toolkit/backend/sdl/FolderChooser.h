#pragma once
// Folder choice through the desktop's own chooser, the `zenity` program, run
// directly with an argument vector (never through a shell: the prompt and the
// folder are passed on untouched, whatever characters they hold).
#include <optional>
#include <string>
#include <vector>

namespace folderchooser {

// zenity's arguments (without the program name). The chooser opens at `folder`,
// or at `root` when no folder is given; zenity cannot confine the choice to a root.
std::vector<std::string> ZenityArguments(const std::string& prompt, const std::string& root,
                                         const std::string& folder);

// The chooser's output as a folder: the line end and final separators dropped,
// the root "/" kept. Nothing for empty output.
std::optional<std::string> ChosenFolder(const std::string& output);

struct Outcome {
    bool chooserFound = false;         // false: no chooser is installed (or it would not start)
    std::optional<std::string> folder; // nothing: cancelled
};

// Runs the chooser and waits for it. `searchPath` is where to look for it
// (the PATH of the process when not given).
Outcome Choose(const std::string& prompt, const std::string& root, const std::string& folder,
               std::optional<std::string> searchPath = std::nullopt);

} // namespace folderchooser
