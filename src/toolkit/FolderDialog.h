#pragma once
// The toolkit's own folder chooser, shown when the window system offers none.
// It lists the subfolders of one folder at a time: a click on a row opens that
// folder, "Nahoru" goes one level up, "OK" chooses the folder being listed.
#include "Forms.h"

#include <optional>
#include <string>
#include <vector>

class TFolderList;

class TFolderDialog : public TForm {
  public:
    explicit TFolderDialog(TComponent* owner);

    // Opens at `folder`, or else at `root`, or else at the home folder; folders may
    // be written with '\' and in any letter case. The user cannot go above `root`
    // (above the file-system root when it is empty or does not exist).
    void Start(const std::string& prompt, const std::string& root, const std::string& folder);

    const std::string& Folder() const { return folder_; } // the folder listed now
    const std::string& Root() const { return root_; }
    // The subfolders listed, sorted without regard to letter case.
    const std::vector<std::string>& Subfolders() const { return subfolders_; }
    bool Unreadable() const { return unreadable_; }
    // Lists `path` when it is a folder inside the root; false otherwise.
    bool Open(const std::string& path);
    bool OpenSubfolder(std::size_t index);
    void GoUp();

    bool Finished() const { return finished_; }
    // After Finished: the chosen folder, or nothing when cancelled.
    const std::optional<std::string>& Result() const { return result_; }
    void Choose();
    void Cancel();

    static constexpr int kRows = 10;
    static constexpr int kRowHeight = 20;

  private:
    void Refresh();
    std::string prompt_;
    std::string root_ = "/";
    std::string folder_ = "/";
    std::vector<std::string> subfolders_;
    bool unreadable_ = false;
    bool finished_ = false;
    std::optional<std::string> result_;
    TLabel* prompt_label_ = nullptr;
    TControl* folder_label_ = nullptr;
    TFolderList* list_ = nullptr;
    TButton* up_ = nullptr;
    TButton* scroll_up_ = nullptr;
    TButton* scroll_down_ = nullptr;
};

// Shows the toolkit's folder chooser modally: the other forms take no input
// until it closes. The chosen folder comes back without a final separator (the
// file-system root keeps it); nothing when the user cancels or the application
// ends meanwhile.
std::optional<std::string> RunFolderDialog(const std::string& prompt, const std::string& root,
                                           const std::string& folder);
