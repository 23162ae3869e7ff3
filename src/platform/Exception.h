#pragma once
// The one exception family of the program. Every error that reaches the
// application-wide handler derives from Exception and carries a Message.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message, int systemError = 0)
        : std::runtime_error(message), systemError_(systemError) {}
    std::string Message() const { return what(); }
    // The errno behind a file error, 0 when there is none; lets a screen say in
    // Czech why something failed without parsing the message.
    int SystemError() const { return systemError_; }

  private:
    int systemError_;
};

// A file that could not be opened. Message: Cannot open file "<path>". <reason>
class EFOpenError : public Exception {
  public:
    explicit EFOpenError(const std::string& path, const std::string& reason = {},
                         int systemError = 0);
};

// A file that could not be created. Message: Cannot create file "<path>". <reason>
class EFCreateError : public Exception {
  public:
    explicit EFCreateError(const std::string& path, const std::string& reason = {},
                           int systemError = 0);
};

// Reading or writing an open file failed (short write, full disk, ...).
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};
