#include "SingleInstance.h"

#include "Exception.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder only this user can write, so nobody else can take or fake the token.
std::string TokenFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::getuid())
        return runtime;

    std::string dir = "/tmp/tarvena-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw Exception("Cannot create the folder " + dir + ". " + std::strerror(errno));
    // lstat: a symbolic link planted there by someone else must not be followed.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        throw Exception("The folder " + dir + " is not a private folder of this user.");
    return dir;
}

// The name in hexadecimal: any text, slashes and dots included, gives a plain
// file name. Long names keep a prefix and a hash of the whole.
std::string FileName(const std::string& name) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : name) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    if (hex.size() > 160) {
        std::uint64_t h = 1469598103934665603ull; // FNV-1a
        for (unsigned char c : name)
            h = (h ^ c) * 1099511628211ull;
        hex.resize(128);
        hex += '-';
        for (int shift = 60; shift >= 0; shift -= 4)
            hex.push_back(digits[(h >> shift) & 15]);
    }
    return "tarvena-token-" + hex + ".lock";
}

} // namespace

std::unique_ptr<NamedToken> NamedToken::Create(const std::string& name, bool& alreadyExists) {
    alreadyExists = false;
    std::string path = TokenFolder() + "/" + FileName(name);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw Exception("Cannot create the token " + path + ". " + std::strerror(errno));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            alreadyExists = true;
            return nullptr;
        }
        throw Exception("Cannot lock the token " + path + ". " + std::strerror(err));
    }
    return std::unique_ptr<NamedToken>(new NamedToken(fd));
}

NamedToken::~NamedToken() {
    // Closing drops the lock. The file stays: removing it could let a third
    // process lock a fresh file while a second still holds the old one.
    if (fd_ >= 0) ::close(fd_);
}
