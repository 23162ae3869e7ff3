// The Windows road of a worksheet: drawn straight on the default printer
// through the spooler; with no printer (or a failed one) saved as a PDF in the
// documents folder through the system's own PDF printer.
#include <chrono>
#include <system_error>
#include <thread>

#include "windows/Win32.h"

#include <winspool.h>
// The message box flags come from windows.h here, with the same values.

#include "Documents.h"
#include "Exception.h"
#include "Printing.h"
#include "WorksheetGdi.h"

namespace fs = std::filesystem;

namespace tisk {

namespace {

// Part of Windows since Windows 10.
constexpr const wchar_t* kPdfPrinter = L"Microsoft Print to PDF";

// The system's words for an error, in the user's language, without the
// closing full stop.
std::string SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n && text ? std::wstring(text, n) : std::wstring();
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    if (message.empty()) return "chyba " + std::to_string(error);
    return win32::Utf8(message);
}

std::wstring DefaultPrinter() {
    DWORD size = 0;
    ::GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return {};
    std::wstring name(size, L'\0');
    if (!::GetDefaultPrinterW(name.data(), &size)) return {};
    name.resize(name.find(L'\0') == std::wstring::npos ? name.size() : name.find(L'\0'));
    return name;
}

class Printer {
  public:
    explicit Printer(const std::wstring& name) {
        if (!::OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &h_, nullptr)) h_ = nullptr;
    }
    ~Printer() {
        if (h_) ::ClosePrinter(h_);
    }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    bool Exists() const { return h_ != nullptr; }

    // A printer whose port asks for a file name (a PDF or XPS writer set as the
    // default) would open a dialog behind the full-screen quiz.
    bool AsksForFile() const {
        if (!h_) return false;
        DWORD size = 0;
        ::GetPrinterW(h_, 2, nullptr, 0, &size);
        if (size == 0) return false;
        std::vector<BYTE> buffer(size);
        if (!::GetPrinterW(h_, 2, buffer.data(), size, &size)) return false;
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        if (!info->pPortName) return false;
        const std::wstring port = info->pPortName;
        return ::lstrcmpiW(port.c_str(), L"PORTPROMPT:") == 0 ||
               ::lstrcmpiW(port.c_str(), L"FILE:") == 0;
    }

  private:
    HANDLE h_ = nullptr;
};

class SpoolerPages final : public GdiPages {
  public:
    explicit SpoolerPages(HDC dc) : dc_(dc) {}
    bool StartPage() override { return ::StartPage(dc_) > 0; }
    bool EndPage() override { return ::EndPage(dc_) > 0; }

  private:
    HDC dc_;
};

// Prints the sheet on `printer` (into `output` when given); the problem in
// words, or empty when the spooler took the whole document.
std::string PrintOn(const Worksheet& sheet, const std::wstring& printer, const std::string& title,
                    const fs::path* output) {
    HDC dc = ::CreateDCW(L"WINSPOOL", printer.c_str(), nullptr, nullptr);
    if (!dc) return "tiskárnu nelze otevřít (" + SystemMessage(::GetLastError()) + ")";
    const std::wstring name = win32::Wide(title);
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = name.c_str();
    doc.lpszOutput = output ? output->c_str() : nullptr;
    std::string problem;
    if (::StartDocW(dc, &doc) <= 0) {
        problem = "tiskárna nepřijala úlohu (" + SystemMessage(::GetLastError()) + ")";
    } else {
        try {
            SpoolerPages pages(dc);
            RenderGdi(sheet, PrinterDevice(dc), pages);
            if (::EndDoc(dc) <= 0)
                problem = "tiskárna dokument odmítla (" + SystemMessage(::GetLastError()) + ")";
        } catch (const Exception& e) {
            ::AbortDoc(dc);
            problem = e.what();
        }
    }
    ::DeleteDC(dc);
    return problem;
}

// The PDF printer writes the file as the spooler gets to the job; the viewer
// is started once it is there and has stopped growing (or not at all).
bool Written(const fs::path& file) {
    std::uintmax_t last = 0;
    for (int i = 0; i < 60; ++i) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        if (!ec && size > 0 && size == last) return true;
        last = ec ? 0 : size;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

} // namespace

Outcome PrintOrSave(const Worksheet& sheet, const std::string& title, const std::string& stem,
                    const fs::path& documentsFolder) {
    const std::wstring printer = DefaultPrinter();
    std::string why;
    if (!printer.empty() && !Printer(printer).AsksForFile()) {
        const std::string problem = PrintOn(sheet, printer, title, nullptr);
        if (problem.empty())
            return {"Pracovní list byl odeslán na tiskárnu „" + win32::Utf8(printer) + "“.",
                    MB_ICONINFORMATION};
        why = "Na tiskárně „" + win32::Utf8(printer) + "“ se tisk nepodařil: " + problem + ".\n";
    }
    const std::string none = printer.empty() ? "Není nastavena žádná tiskárna.\n" : "";
    if (!Printer(kPdfPrinter).Exists())
        return {none + why +
                    "Pracovní list nelze uložit ani jako PDF: ve Windows chybí tiskárna „" +
                    win32::Utf8(kPdfPrinter) + "“.",
                MB_ICONERROR};

    // The name is taken at once, so an earlier file is never replaced; the
    // printer then writes into it.
    fs::path file;
    try {
        file = documents::SaveNew(documentsFolder, stem, "pdf", {});
    } catch (const Exception& e) {
        return {why + "Pracovní list se nepodařilo uložit do složky\n" + Quoted(documentsFolder) +
                    ":\n" + e.what(),
                MB_ICONERROR};
    }
    const std::string problem = PrintOn(sheet, kPdfPrinter, title, &file);
    if (!problem.empty()) {
        ::DeleteFileW(file.c_str());
        return {why + "Pracovní list se nepodařilo uložit do souboru\n" + Quoted(file) + ":\n" +
                    problem + ".",
                MB_ICONERROR};
    }
    std::string text = none + why + "Pracovní list byl uložen do souboru\n" + Quoted(file) + ".";
    if (Written(file) && documents::OpenInViewer(file))
        text += "\nOtevře se v prohlížeči, odkud ho lze vytisknout.";
    return {text, static_cast<unsigned>(why.empty() ? MB_ICONINFORMATION : MB_ICONERROR)};
}

} // namespace tisk
