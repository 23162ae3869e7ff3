#include "Files.h"

#include "Exception.h"
#include "Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error a deferred write may only show here.
    int Close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

// Writes everything; returns 0 or the errno of the failure.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

mode_t ProcessUmask() {
    // /proc tells the mask without the race of setting and restoring it.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename itself has already happened
        ::close(fd);
    }
}

} // namespace

namespace files {

std::vector<std::uint8_t> ReadAll(const std::string& text) {
    auto path = paths::Resolve(text);
    if (!path) throw EFOpenError(text, ErrnoText(ENOENT));
    Fd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw EFOpenError(text, ErrnoText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw EFOpenError(text, ErrnoText(errno));
    if (S_ISDIR(st.st_mode)) throw EFOpenError(text, ErrnoText(EISDIR));
    std::vector<std::uint8_t> bytes;
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFOpenError(text, ErrnoText(errno));
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void WriteAtomically(const std::string& text, const std::vector<std::uint8_t>& bytes,
                     bool executable) {
    fs::path target = paths::ForWriting(text);
    fs::path dir = target.parent_path();
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) throw EFCreateError(text, ErrnoText(errno));

    auto fail = [&](auto&& error) {
        ::unlink(temp.c_str());
        throw error;
    };
    // The new file keeps the old one's permissions; a new one gets the usual ones.
    struct stat old {};
    mode_t mode =
        ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~ProcessUmask());
    if (executable) mode |= (mode & 0444) >> 2;
    ::fchmod(fd.get(), mode);

    if (int err = WriteAll(fd.get(), bytes.data(), bytes.size()))
        fail(EInOutError("Cannot write file \"" + text + "\". " + ErrnoText(err)));
    if (::fsync(fd.get()) != 0)
        fail(EInOutError("Cannot write file \"" + text + "\". " + ErrnoText(errno)));
    if (fd.Close() != 0)
        fail(EInOutError("Cannot write file \"" + text + "\". " + ErrnoText(errno)));
    if (::rename(temp.c_str(), target.c_str()) != 0) fail(EFCreateError(text, ErrnoText(errno)));
    SyncFolder(dir);
}

void Append(const std::string& text, const std::vector<std::uint8_t>& bytes) {
    auto path = paths::Resolve(text);
    if (!path) throw EFOpenError(text, ErrnoText(ENOENT));
    Fd fd(::open(path->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (fd.get() < 0) throw EFOpenError(text, ErrnoText(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw EFOpenError(text, ErrnoText(errno));
    if (int err = WriteAll(fd.get(), bytes.data(), bytes.size())) {
        // Cut off the part that did get written so the file stays as it was.
        while (::ftruncate(fd.get(), st.st_size) != 0 && errno == EINTR) {
        }
        throw EInOutError("Cannot write file \"" + text + "\". " + ErrnoText(err));
    }
}

} // namespace files
