#pragma once
// The one exception family of the program. Every error that reaches the
// application-wide handler derives from Exception and carries a Message.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A file that could not be opened. Message: Cannot open file "<path>". <reason>
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const std::string& path, const std::string& reason = {});
};

// A file that could not be created. Message: Cannot create file "<path>". <reason>
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& path, const std::string& reason = {});
};

// Reading or writing an open file failed (short write, full disk, ...).
class EInOutError : public Exception {
public:
    using Exception::Exception;
};
