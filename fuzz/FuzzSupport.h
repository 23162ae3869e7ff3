#pragma once
// Shared by the fuzz targets: a scratch file for parsers that read files, and
// a check that aborts (so libFuzzer reports it) when a property fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// A file under /tmp named for this process, rewritten for every input.
inline std::string ScratchFile(const std::string& name, const std::uint8_t* data,
                               std::size_t size) {
    const std::string path = "/tmp/tarvena-fuzz-" + std::to_string(::getpid()) + "-" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}
