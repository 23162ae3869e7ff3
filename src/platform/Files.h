#pragma once
// Whole-file reading and safe writing, with the program's error messages.
//
// The installation folder is often a shared, writable network folder, so every
// file the programs read or write there is checked before use: it must be a
// regular file (a FIFO, a device or a folder is refused without blocking), it
// is never larger than its kind allows, and a file that is written is never
// reached through a symbolic link.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace files {

// Upper bounds per kind of file; a larger file is refused as unreadable.
inline constexpr std::size_t MaxDataFile = 4u << 20;   // question and task files
inline constexpr std::size_t MaxSmallFile = 64u << 10; // tables, grades, profiles
inline constexpr std::size_t MaxPicture = 64u << 20;   // pictures, cursors, sounds

// Reads the whole file named by program text (resolved by paths::Resolve).
// Throws EFOpenError when it cannot be opened or read, is not a regular file or
// is larger than `limit`.
std::vector<std::uint8_t> ReadAll(const std::string& text, std::size_t limit = MaxDataFile);

// The same for a file-system path (no case-insensitive lookup).
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path, std::size_t limit);

// Opens an existing regular file for reading under the same rules and returns
// its descriptor (the caller closes it). Throws EFOpenError naming `shown`.
int OpenForReading(const std::filesystem::path& path, std::size_t limit, const std::string& shown);

// Replaces the file's contents so that it is always either old or new: writes a
// temporary file in the same folder, flushes it to disk and renames it over the
// target. A folder that refuses new files but holds a writable target (a shared
// installation) gets the target rewritten in place instead, with the old bytes
// put back when that fails. Throws EFCreateError / EInOutError; the old file
// stays intact on failure and no temporary file is left. `executable`: whoever
// may read the new file may also run it (a program file).
void WriteAtomically(const std::string& text, const std::vector<std::uint8_t>& bytes,
                     bool executable = false);

// Appends bytes in one write (the file must exist). Throws EFOpenError when it
// cannot be opened for appending and EInOutError when the write fails; a failed
// append is rolled back to the old length where the system allows.
void Append(const std::string& text, const std::vector<std::uint8_t>& bytes);

// Removes temporary files that an interrupted WriteAtomically left in `folder`
// (named by program text) and that are older than `age`. Returns how many.
int RemoveStaleTemporaries(const std::string& folder,
                           std::chrono::seconds age = std::chrono::seconds(60));

// The reason of a file error in Czech, for messages a pupil reads.
std::string CzechReason(int systemError);

// An exclusive lock on an existing file, shared by every process that records
// into one installation (also over NFS and SMB, which carry POSIX byte-range
// locks). Released when the object goes.
class ExclusiveLock {
  public:
    // Waits up to `wait` for the lock. Nothing when the file cannot be opened,
    // the file system has no locks, or the wait ran out.
    static std::optional<ExclusiveLock> Acquire(const std::string& text,
                                                std::chrono::milliseconds wait);
    ExclusiveLock(ExclusiveLock&& other) noexcept;
    ExclusiveLock& operator=(ExclusiveLock&&) = delete;
    ExclusiveLock(const ExclusiveLock&) = delete;
    ~ExclusiveLock();

  private:
    explicit ExclusiveLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace files
