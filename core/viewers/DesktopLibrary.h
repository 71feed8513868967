// core/viewers/DesktopLibrary.h
// Loader of the optional desktop-integration library, found only under the install prefix.
#pragma once

#include <string>

class SharedLibraryLoader;

class DesktopLibrary {
public:
    // Where the program is installed; the library is looked for below it only.
    static constexpr const char* kInstallPrefix = "/usr";
    // The library's path below the prefix.
    static constexpr const char* kLibraryPath = "lib/tirel/linux/kdeapp/libkdeapp.so";

    // The program's instance, created on first use, over the system loader.
    static DesktopLibrary& Instance();

    // A loader over the given library loader, looking below the given (absolute) prefix.
    DesktopLibrary(SharedLibraryLoader& loader, std::string installPrefix);
    ~DesktopLibrary();
    DesktopLibrary(const DesktopLibrary&) = delete;
    DesktopLibrary& operator=(const DesktopLibrary&) = delete;

    // Opens the library, finds its entries and calls "initializeApplication" with the
    // arguments; when that answers nonzero, "createAppObject" gets the Qt application object.
    // Returns the 8-bit answer, or 0 when the library or an entry is missing, when the prefix
    // is not an absolute path, or when the library is loaded already.
    int Load(int word, int argc, char** argv);
    // Calls "deleteAppObject" and closes the library.
    void Unload();

    bool isLoaded() const { return m_handle != nullptr; }
    // The absolute path that Load opens ("" when the prefix is not absolute).
    std::string libraryPath() const;

private:
    using InitializeFunction = unsigned char (*)(int, char**);
    using AboutItemsFunction = void (*)(void*);
    using CreateAppObjectFunction = void (*)(void*);

    SharedLibraryLoader& m_loader;
    std::string m_prefix;
    void* m_handle = nullptr;
    InitializeFunction m_initializeApplication = nullptr;
    AboutItemsFunction m_insertAboutItems = nullptr;
};
