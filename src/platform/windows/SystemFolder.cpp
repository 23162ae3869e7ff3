#include "SystemFolder.h"

#include "Win32.h"

std::filesystem::path SystemFolder() {
    // The Windows folder, where the installer writes TARVENA.INI.
    wchar_t buffer[MAX_PATH + 1];
    const UINT n = ::GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return std::filesystem::path(L"C:\\Windows");
    return std::filesystem::path(std::wstring(buffer, n));
}
