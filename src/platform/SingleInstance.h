#pragma once
// A named, per-user token that tells whether another copy runs. The kernel
// drops it when the process ends, however it ends.
#include <cstdint>
#include <memory>
#include <string>

class NamedToken {
  public:
    // Creates the token, or reports that a live process already holds it.
    // Returns nullptr and sets alreadyExists when another process holds it.
    static std::unique_ptr<NamedToken> Create(const std::string& name, bool& alreadyExists);
    ~NamedToken();
    NamedToken(const NamedToken&) = delete;
    NamedToken& operator=(const NamedToken&) = delete;

  private:
    explicit NamedToken(std::intptr_t handle) : fd_(handle) {}
    std::intptr_t fd_; // a descriptor, or a HANDLE on Windows
};
