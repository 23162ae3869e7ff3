#pragma once
// A finished worksheet on its way to paper: printed on the default printer, or
// saved as a PDF in the documents folder when there is none (or printing
// fails). Says in one message what happened.
#include <ctime>
#include <filesystem>
#include <string>

#include "Worksheet.h"

namespace tisk {

struct Outcome {
    std::string Message; // for the pupil, UTF-8
    unsigned Flags = 0;  // message box icon
};

// Each system has its own road: CUPS and a PDF made here on Linux, the print
// spooler on Windows.
Outcome PrintOrSave(const Worksheet& sheet, const std::string& title, const std::string& stem,
                    const std::filesystem::path& documentsFolder);

// The file name stem of a saved worksheet: topic, kind, date and time, with
// nothing a file name cannot hold.
std::string FileStem(const std::string& topicTitle, const std::string& kindTitle,
                     const std::tm& now);

// "„path“", as the messages quote a file or folder.
std::string Quoted(const std::filesystem::path& file);

} // namespace tisk
