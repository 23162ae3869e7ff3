#pragma once
// A fresh private folder under the system temp folder for one test (or one test
// program), removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

class TempFolder {
  public:
    // The folder is named tarvena-<label>-XXXXXX, so a leftover tells whose it is.
    explicit TempFolder(const std::string& label = "test") {
        const std::string stem = "tarvena-" + label + "-";
#ifdef _WIN32
        // No mkdtemp: a random name, created only when it is new.
        std::random_device seed;
        for (int attempt = 0;; ++attempt) {
            auto p = std::filesystem::temp_directory_path() / (stem + std::to_string(seed()));
            if (std::filesystem::create_directory(p)) {
                path_ = p;
                break;
            }
            if (attempt == 100) std::abort();
        }
#else
        std::string tmpl = (std::filesystem::temp_directory_path() / (stem + "XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
#endif
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const {
        return path_;
    }
    std::string str() const {
        return path_.string();
    }
    // The folder as the program writes a root: with the final separator.
    std::string prefix() const {
        return path_.string() + "/";
    }
    // The path of a file in the folder; `relative` is UTF-8 (Windows would read
    // a plain string in its ANSI code page).
    std::string operator/(const std::string& relative) const {
        return (path_ / Utf8(relative)).string();
    }

    // Writes a file (and the folders it needs) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const {
        auto p = path_ / Utf8(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::filesystem::path Mkdir(const std::string& relative) const {
        auto p = path_ / Utf8(relative);
        std::filesystem::create_directories(p);
        return p;
    }

  private:
    static std::filesystem::path Utf8(const std::string& relative) {
        return std::filesystem::path(std::u8string(relative.begin(), relative.end()));
    }
    std::filesystem::path path_;
};
