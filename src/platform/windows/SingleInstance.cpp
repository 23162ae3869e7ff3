#include "SingleInstance.h"

#include "Exception.h"
#include "Win32.h"

// A named mutex in the session's namespace: the quiz and Oprava ask for the same
// name, and the system drops the mutex when its last holder ends, however it ends.
std::unique_ptr<NamedToken> NamedToken::Create(const std::string& name, bool& alreadyExists) {
    alreadyExists = false;
    HANDLE mutex = ::CreateMutexW(nullptr, TRUE, win32::Wide(name).c_str());
    const DWORD error = ::GetLastError();
    if (!mutex) {
        // A mutex held by another user's program in this session cannot be opened.
        if (error == ERROR_ACCESS_DENIED) {
            alreadyExists = true;
            return nullptr;
        }
        throw Exception("Cannot create the token " + name + ". Error " + std::to_string(error));
    }
    if (error == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        alreadyExists = true;
        return nullptr;
    }
    return std::unique_ptr<NamedToken>(new NamedToken(reinterpret_cast<std::intptr_t>(mutex)));
}

NamedToken::~NamedToken() {
    if (fd_ != -1) {
        HANDLE mutex = reinterpret_cast<HANDLE>(fd_);
        ::ReleaseMutex(mutex);
        ::CloseHandle(mutex);
    }
}
