#pragma once
// Run-time loading of a shared library by path (program text, resolved
// case-insensitively). The library is unloaded when the object dies.
#include <memory>
#include <string>

class DynamicLibrary {
  public:
    // nullptr when the library cannot be loaded; `error` then says why.
    static std::unique_ptr<DynamicLibrary> Load(const std::string& path,
                                                std::string* error = nullptr);
    ~DynamicLibrary();
    void* Symbol(const std::string& name) const; // nullptr when absent
    // Keeps a library that is already loaded (named by its soname) in the
    // process for good, whoever unloads it later. False when it is not loaded.
    static bool KeepLoaded(const std::string& soname);
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};
