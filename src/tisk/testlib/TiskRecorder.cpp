// A print library that prints nothing: it appends one line per event to a log,
// so tests can see what the quiz passed and that it unloaded the library.
//   load                          the library was loaded
//   <export> <topic> <count> <hex> a call; <hex> the name's bytes after the length byte
//   unload                        the library was unloaded
// The log is the file named by TARVENA_TISK_LOG, or Tisk.log beside the library.
// With TARVENA_TISK_THROW set, every call throws after it was recorded: an
// exception of a class of this library, whose code goes when the library goes
// (or, with the value "int", a plain number). With TARVENA_TISK_MESSAGE set,
// "Zprava" answers that text with the information icon and logs "message";
// without it, "Zprava" has nothing to say.
#include "TiskExports.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

class PrinterJam : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    ~PrinterJam() override;
    const char* what() const noexcept override;
};
PrinterJam::~PrinterJam() = default;
const char* PrinterJam::what() const noexcept {
    return std::runtime_error::what();
}

void LogPath(char* out, std::size_t size) {
    if (const char* path = std::getenv("TARVENA_TISK_LOG")) {
        std::snprintf(out, size, "%s", path);
        return;
    }
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LogPath), &info) && info.dli_fname) {
        std::snprintf(out, size, "%s", info.dli_fname);
        if (char* slash = std::strrchr(out, '/')) {
            std::snprintf(slash + 1, size - static_cast<std::size_t>(slash + 1 - out), "Tisk.log");
            return;
        }
    }
    std::snprintf(out, size, "Tisk.log");
}

void Append(const char* line) {
    char path[4096];
    LogPath(path, sizeof path);
    if (std::FILE* f = std::fopen(path, "ab")) {
        std::fputs(line, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

void Record(const char* which, const unsigned char* name, std::uint8_t topic, std::uint8_t count) {
    char line[64 + 2 * 256];
    int n = std::snprintf(line, sizeof line, "%s %u %u ", which, unsigned(topic), unsigned(count));
    for (unsigned i = 1; i <= name[0]; ++i) {
        n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02x",
                           unsigned(name[i]));
    }
    Append(line);
    if (const char* kind = std::getenv("TARVENA_TISK_THROW")) {
        if (std::strcmp(kind, "int") == 0) throw 42;
        throw PrinterJam("printer failure");
    }
}

__attribute__((constructor)) void Loaded() {
    Append("load");
}
__attribute__((destructor)) void Unloaded() {
    Append("unload");
}

} // namespace

extern "C" {
__attribute__((visibility("default"))) void Test(const unsigned char* name, std::uint8_t topic,
                                                 std::uint8_t count) {
    Record("Test", name, topic, count);
}
__attribute__((visibility("default"))) void Spoj(const unsigned char* name, std::uint8_t topic,
                                                 std::uint8_t count) {
    Record("Spoj", name, topic, count);
}
__attribute__((visibility("default"))) std::uint32_t Zprava(char* text, std::uint32_t size) {
    const char* message = std::getenv("TARVENA_TISK_MESSAGE");
    if (message) Append("message");
    std::snprintf(text, size, "%s", message ? message : "");
    return message ? 0x40 : 0;
}
__attribute__((visibility("default"))) void Spr(const unsigned char* name, std::uint8_t topic,
                                                std::uint8_t count) {
    Record("Spr", name, topic, count);
}
}
