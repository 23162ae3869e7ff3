#include "DynamicLibrary.h"

#include "Paths.h"
#include "Win32.h"

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& path, std::string* error) {
    auto resolved = paths::Resolve(path);
    if (!resolved) {
        if (error) *error = "No such file: " + path;
        return nullptr;
    }
    // A full path, and the library's own folder searched for what it needs
    // (not the working folder).
    const std::wstring file = std::filesystem::absolute(*resolved).wstring();
    HMODULE module = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        if (error)
            *error = "Cannot load " + path + " (error " + std::to_string(::GetLastError()) + ")";
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module));
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_) ::FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::Symbol(const std::string& name) const {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name.c_str()));
}

bool DynamicLibrary::KeepLoaded(const std::string& soname) {
    HMODULE module = nullptr;
    return ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, win32::Wide(soname).c_str(),
                                &module) != 0;
}
