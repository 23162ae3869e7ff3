#pragma once
// The Windows road of a worksheet (PrintOrSave in Printing.h): what it decides
// without asking the system.
#include <string>

namespace tisk {

// True for the port of a printer that puts nothing on paper: one that asks for
// a file name (a PDF or XPS writer), faxes, or throws the job away. Such a
// default printer would open its dialog behind the full-screen quiz or lose
// the sheet, so the sheet is saved as a PDF instead.
bool PortMakesNoPaper(const std::wstring& port);

} // namespace tisk
