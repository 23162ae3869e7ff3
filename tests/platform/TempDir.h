#pragma once
// A fresh folder under the system temp folder, removed with everything in it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

class TempDir {
  public:
    TempDir() {
#ifdef _WIN32
        // No mkdtemp: a random name, created only when it is new.
        std::random_device seed;
        for (int attempt = 0;; ++attempt) {
            auto p =
                std::filesystem::temp_directory_path() / ("tarvena-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(p)) {
                path_ = p;
                break;
            }
            if (attempt == 100) std::abort();
        }
#else
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tarvena-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
#endif
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const {
        return path_;
    }
    std::string str() const {
        return path_.string();
    }

    // `relative` is UTF-8 (Windows would read a plain string in its ANSI code page).
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const {
        auto p = path_ / std::filesystem::path(std::u8string(relative.begin(), relative.end()));
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::filesystem::path Mkdir(const std::string& relative) const {
        auto p = path_ / std::filesystem::path(std::u8string(relative.begin(), relative.end()));
        std::filesystem::create_directories(p);
        return p;
    }

  private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}
