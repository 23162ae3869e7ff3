#pragma once
// Where a finished worksheet goes: the default printer when CUPS has one,
// otherwise (or when printing fails) a new file in the documents folder, shown
// in the desktop's viewer. Says in one message what happened.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tisk {

struct Outcome {
    std::string Message; // for the pupil, UTF-8
    unsigned Flags = 0;  // message box icon
};

struct PrintResult {
    bool Sent = false;
    std::string Printer; // the name the pupil knows it by
    std::string Problem; // why it was not sent, when a printer was there
};

// Sends the PDF to the default destination through libcups. Sent false with an
// empty Problem when there is no default destination.
PrintResult PrintOnDefault(const std::vector<unsigned char>& pdf, const std::string& title);

// Prints, or saves into `documentsFolder` under "<stem>.pdf" (never replacing
// a file) and opens the file in the viewer.
Outcome Deliver(const std::vector<unsigned char>& pdf, const std::string& title,
                const std::string& stem, const std::filesystem::path& documentsFolder);

// The file name stem of a saved worksheet: topic, kind, date and time, with
// nothing a file name cannot hold.
std::string FileStem(const std::string& topicTitle, const std::string& kindTitle,
                     const std::tm& now);

} // namespace tisk
