// core/DesktopLibrary.cpp
// Loader of the optional desktop-integration library, found only under the install prefix.
#include "core/DesktopLibrary.h"

#include "core/SharedLibraryLoader.h"

#include <QCoreApplication>
#include <QtGlobal>

// Opens an optional shared library by absolute path, resolves its entry points by name and lets it
// initialize itself with the program's arguments. Load keeps the handle only once all three
// required symbols are found; a non-zero answer from the initializer then leads to the creation of
// its application object. Unload undoes this in reverse, after which Load may be tried again. One
// shared instance serves the program.
DesktopLibrary& DesktopLibrary::Instance()
{
    static DesktopLibrary instance(SharedLibraryLoader::System(), kInstallPrefix);
    return instance;
}

DesktopLibrary::DesktopLibrary(SharedLibraryLoader& loader, std::string installPrefix)
    : loader_(loader),
      prefix_(std::move(installPrefix))
{
}

DesktopLibrary::~DesktopLibrary()
{
    if (handle_)
        loader_.Close(handle_);
}

std::string DesktopLibrary::libraryPath() const
{
    // Never a path relative to the working directory: a library dropped there must not run.
    if (prefix_.empty() || prefix_[0] != '/' || prefix_.find("/../") != std::string::npos)
        return {};
    // A prefix of "/opt/app" and one of "/opt/app/" both give "/opt/app/" followed by
    // kLibraryPath.
    std::string path = prefix_;
    if (path.back() != '/')
        path += '/';
    return path + kLibraryPath;
}

int DesktopLibrary::Load(int, int argc, char** argv)
{
    // A repeated call answers 0 even when the first one returned the initializer's non-zero
    // result.
    if (handle_)
        return 0;
    const std::string path = libraryPath();
    if (path.empty())
        return 0;
    void* handle = loader_.Open(path.c_str());
    if (!handle) {
        qWarning("Library open failure (%s)", loader_.LastError().c_str());
        return 0;
    }
    void* initialize = loader_.Symbol(handle, "initializeApplication");
    if (!initialize) {
        loader_.Close(handle);
        return 0;
    }
    void* aboutItems = loader_.Symbol(handle, "insertAboutItems");
    // Looked up only when the symbol before it was found, so the warning below directly follows
    // the lookup that failed.
    void* createAppObject = aboutItems ? loader_.Symbol(handle, "createAppObject") : nullptr;
    if (!aboutItems || !createAppObject) {
        qWarning("Library open failure (%s)", loader_.LastError().c_str());
        loader_.Close(handle);
        return 0;
    }
    handle_ = handle;
    initializeApplication_ = reinterpret_cast<InitializeFunction>(initialize);
    insertAboutItems_ = reinterpret_cast<AboutItemsFunction>(aboutItems);
    // The handle is already stored here, so a zero result still leaves the library loaded until
    // Unload.
    const unsigned char result = initializeApplication_(argc, argv);
    if (result)
        reinterpret_cast<CreateAppObjectFunction>(createAppObject)(QCoreApplication::instance());
    return result;
}

void DesktopLibrary::Unload()
{
    if (!handle_)
        return;
    using DeleteAppObjectFunction = void (*)();
    // Must run before Close, since the function's code lies in the library; the stored pointers
    // are cleared below for the same reason.
    if (void* deleteAppObject = loader_.Symbol(handle_, "deleteAppObject"))
        reinterpret_cast<DeleteAppObjectFunction>(deleteAppObject)();
    loader_.Close(handle_);
    handle_ = nullptr;
    initializeApplication_ = nullptr;
    insertAboutItems_ = nullptr;
}
