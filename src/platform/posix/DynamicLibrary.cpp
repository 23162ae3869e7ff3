#include "DynamicLibrary.h"

#include "Paths.h"

#include <dlfcn.h>

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& path, std::string* error) {
    auto resolved = paths::Resolve(path);
    if (!resolved) {
        if (error) *error = "No such file: " + path;
        return nullptr;
    }
    // An absolute path keeps dlopen from searching the library folders.
    std::string file = std::filesystem::absolute(*resolved).string();
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* why = ::dlerror();
            *error = why ? why : "Cannot load " + path;
        }
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_) ::dlclose(handle_);
}

void* DynamicLibrary::Symbol(const std::string& name) const {
    return ::dlsym(handle_, name.c_str());
}

bool DynamicLibrary::KeepLoaded(const std::string& soname) {
    void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    if (!handle) return false;
    ::dlclose(handle); // drops only this reference; NODELETE stays
    return true;
}
