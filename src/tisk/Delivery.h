#pragma once
// Where a finished worksheet goes on Linux: the default printer when CUPS has
// one, otherwise (or when printing fails) a new PDF in the documents folder,
// shown in the desktop's viewer.
#include <filesystem>
#include <string>
#include <vector>

#include "Printing.h"

namespace tisk {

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

} // namespace tisk
