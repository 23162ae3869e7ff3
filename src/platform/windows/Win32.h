#pragma once
// What the Windows implementations share: text conversion between UTF-8 and
// the wide strings of the system, and system errors as errno values (so the
// messages and their Czech reasons are the same on every system).
#include <windows.h>
// windows.h names SearchPath (a macro for SearchPathW); process::SearchPath
// must keep its own name.
#undef SearchPath

#include <string>

namespace win32 {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
std::string Utf8(const wchar_t* wide);

// The errno value that stands for a system error code (EIO when none fits).
int ErrnoOf(DWORD error);

// A handle that closes itself.
class Handle {
  public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE release() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    // Closes now; false when the system reports a failure.
    bool Close() {
        bool ok = true;
        if (valid()) ok = ::CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

  private:
    HANDLE h_;
};

} // namespace win32
