#pragma once
// An installation of its own for each test (TARVENA.INI, question files, a home
// folder), the real Tisk.dll loaded and called as the quiz calls it, and the
// text of the PDFs it makes (pdftotext).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Cp1250.h"
#include "DynamicLibrary.h"
#include "FileBytes.h"
#include "Process.h"
#include "ScrambleKey.h"
#include "TempFolder.h"
#include "TiskExports.h"

struct TiskOutcome {
    unsigned Flags = 0;
    std::string Message;
};

// Question files that make every right answer recognisable: item K of a file
// is "Otázka K …" with the right answer "správně K"; the pair "Pojem K" /
// "Odpověď K"; the statement "Tvrzení K", true when K is odd.
inline std::string TestLines(int items) {
    std::string text;
    for (int k = 1; k <= items; ++k)
        text += "Otázka " + std::to_string(k) + " – kde leží Žďár nad Sázavou?\r\nsprávně " +
                std::to_string(k) + " ěščřžýáíéů\r\nchybně " + std::to_string(k) + "x\r\nchybně " +
                std::to_string(k) + "y\r\n";
    return text;
}
inline std::string MatchingLines(int items) {
    std::string text = "# dvojice\r\n";
    for (int k = 1; k <= items; ++k)
        text += "Pojem " + std::to_string(k) + ",Odpověď " + std::to_string(k) + "\r\n";
    return text;
}
inline std::string TrueFalseLines(int items) {
    std::string text = "# tvrzení\r\n";
    for (int k = 1; k <= items; ++k)
        text += std::string(k % 2 ? "1" : "0") + " Tvrzení " + std::to_string(k) + " o Šumavě\r\n";
    return text;
}

class TiskFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = dir_.Mkdir("home");
        install_ = dir_.Mkdir("install");
        dir_.Write("config/tarvena/TARVENA.INI",
                   "[ZEM]\r\nCD=" + dir_.str() + "/media/\r\nHD=" + install_.string() + "/\r\n");
        Set("HOME", home_.string());
        Set("XDG_CONFIG_HOME", (dir_.path() / "config").string());
        // Nothing listens there: no print server, no default printer.
        Set("CUPS_SERVER", (dir_.path() / "no-cups.sock").string());
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "PRINTER", "LPDEST"})
            Unset(name);
    }
    void TearDown() override {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    void Set(const std::string& name, const std::string& value) {
        Remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Remember(name);
        unsetenv(name.c_str());
    }

    // A question file of the installation, from UTF-8 text, stored as the
    // quiz stores it (CP1250, scrambled).
    void WriteQuestions(const std::string& name, const std::string& utf8) {
        std::string bytes = cp1250::FromUtf8(utf8);
        for (char& c : bytes)
            c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleKey);
        dir_.Write("install/" + name, bytes);
    }

    // Loads the library, calls the export as the quiz does, asks it what to tell
    // the pupil and unloads it again.
    TiskOutcome Call(const std::string& exportName, const std::string& nameUtf8, int topic,
                     int count) {
        std::string bytes = cp1250::FromUtf8(nameUtf8.empty() ? " " : nameUtf8);
        if (bytes.size() > 255) bytes.resize(255);
        std::vector<unsigned char> name(bytes.size() + 1);
        name[0] = static_cast<unsigned char>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), name.begin() + 1);

        std::string error;
        auto library = DynamicLibrary::Load(TARVENA_TISK_LIBRARY, &error);
        EXPECT_TRUE(library) << error;
        TiskOutcome outcome;
        if (!library) return outcome;
        auto print = reinterpret_cast<TiskProcedure>(library->Symbol(exportName));
        auto message = reinterpret_cast<TiskMessageProcedure>(library->Symbol(kTiskMessageExport));
        EXPECT_TRUE(print && message);
        if (!print || !message) return outcome;
        // In a thread of its own: the print system's client library keeps the
        // server it found per thread, and each test names a server of its own.
        std::thread([&] {
            print(name.data(), static_cast<std::uint8_t>(topic), static_cast<std::uint8_t>(count));
            char text[2048];
            outcome.Flags = message(text, sizeof text);
            outcome.Message = text;
        }).join();
        return outcome;
    }

    // The PDFs in a folder, oldest name first.
    static std::vector<std::filesystem::path> Pdfs(const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            if (e.path().extension() == ".pdf") found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    // The pages of a PDF as text, laid out as on paper.
    static std::vector<std::string> PdfPages(const std::filesystem::path& pdf) {
        auto tool = process::FindProgram("pdftotext", process::SearchPath());
        EXPECT_TRUE(tool) << "pdftotext (poppler-utils) is not installed";
        if (!tool) return {};
        const process::Finished run = process::RunCaptured({*tool, "-layout", pdf.string(), "-"});
        EXPECT_TRUE(run.exited && run.exitCode == 0) << "pdftotext failed on " << pdf;
        std::vector<std::string> pages;
        std::size_t start = 0;
        for (std::size_t ff; (ff = run.output.find('\f', start)) != std::string::npos;
             start = ff + 1)
            pages.push_back(run.output.substr(start, ff - start));
        if (start < run.output.size()) pages.push_back(run.output.substr(start));
        return pages;
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(text.substr(start, nl - start));
        if (start < text.size()) lines.push_back(text.substr(start));
        return lines;
    }

    // Waits for something done by another process, giving up after `limit`.
    template <class Pred> static bool WaitFor(Pred done, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    std::filesystem::path Documents() const { return home_ / "Documents"; }

    TempFolder dir_;
    std::filesystem::path home_;
    std::filesystem::path install_;

  private:
    void Remember(const std::string& name) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
