// core/viewers/SharedLibraryLoader.h
// Opening shared libraries and finding their symbols, behind an interface that tests can replace.
#pragma once

#include <string>

class SharedLibraryLoader {
public:
    virtual ~SharedLibraryLoader();
    // Opens the library with lazy binding; null on failure (LastError says why).
    virtual void* Open(const char* path) = 0;
    // The address of the symbol, or null.
    virtual void* Symbol(void* handle, const char* name) = 0;
    virtual void Close(void* handle) = 0;
    // The text of the last failure, empty when there was none.
    virtual std::string LastError() = 0;

    // The loader of the C library (dlopen, dlsym, dlclose).
    static SharedLibraryLoader& System();
};
