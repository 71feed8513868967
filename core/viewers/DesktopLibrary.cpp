// core/viewers/DesktopLibrary.cpp
// Loader of the optional desktop-integration library, found only under the install prefix.
#include "core/viewers/DesktopLibrary.h"

#include "core/viewers/SharedLibraryLoader.h"

#include <QCoreApplication>
#include <QtGlobal>

// An optional library is opened at run time from one fixed place below an absolute prefix, and its
// entry points are found by name. Load publishes the handle and function pointers only once the
// three required symbols are present, so a failed attempt leaves the object unloaded and can be
// repeated. A set handle is the sole sign of being loaded; Unload or the destructor gives it back
// to the same loader, which must therefore outlive this object.
DesktopLibrary& DesktopLibrary::Instance()
{
    // The system loader is constructed while this argument is evaluated, hence before the
    // instance, and is destroyed after it, so the destructor can still close the library at exit.
    static DesktopLibrary instance(SharedLibraryLoader::System(), kInstallPrefix);
    return instance;
}

DesktopLibrary::DesktopLibrary(SharedLibraryLoader& loader, std::string installPrefix)
    : m_loader(loader),
      m_prefix(std::move(installPrefix))
{
}

DesktopLibrary::~DesktopLibrary()
{
    if (m_handle)
        m_loader.Close(m_handle);
}

std::string DesktopLibrary::libraryPath() const
{
    // Never a path relative to the working directory: a library dropped there must not run.
    if (m_prefix.empty() || m_prefix[0] != '/' || m_prefix.find("/../") != std::string::npos)
        return {};
    std::string path = m_prefix;
    if (path.back() != '/')
        path += '/';
    return path + kLibraryPath;
}

int DesktopLibrary::Load(int, int argc, char** argv)
{
    // A second call does not run the library's initialization again.
    if (m_handle)
        return 0;
    const std::string path = libraryPath();
    if (path.empty())
        return 0;
    void* handle = m_loader.Open(path.c_str());
    if (!handle) {
        qWarning("Library open failure (%s)", m_loader.LastError().c_str());
        return 0;
    }
    void* initialize = m_loader.Symbol(handle, "initializeApplication");
    if (!initialize) {
        m_loader.Close(handle);
        return 0;
    }
    // The second symbol is looked up only when the first was found; another lookup would reset the
    // error text that the warning prints.
    void* aboutItems = m_loader.Symbol(handle, "insertAboutItems");
    void* createAppObject = aboutItems ? m_loader.Symbol(handle, "createAppObject") : nullptr;
    if (!aboutItems || !createAppObject) {
        // The error is read before Close, which may itself change it.
        qWarning("Library open failure (%s)", m_loader.LastError().c_str());
        m_loader.Close(handle);
        return 0;
    }
    // From here the library counts as loaded even if its initialization answers 0, so isLoaded can
    // be true after Load returned 0.
    m_handle = handle;
    m_initializeApplication = reinterpret_cast<InitializeFunction>(initialize);
    m_insertAboutItems = reinterpret_cast<AboutItemsFunction>(aboutItems);
    const unsigned char result = m_initializeApplication(argc, argv);
    if (result)
        reinterpret_cast<CreateAppObjectFunction>(createAppObject)(QCoreApplication::instance());
    return result;
}

void DesktopLibrary::Unload()
{
    if (!m_handle)
        return;
    using DeleteAppObjectFunction = void (*)();
    // This entry is optional, and it must run before Close, while its code is still mapped.
    if (void* deleteAppObject = m_loader.Symbol(m_handle, "deleteAppObject"))
        reinterpret_cast<DeleteAppObjectFunction>(deleteAppObject)();
    m_loader.Close(m_handle);
    m_handle = nullptr;
    m_initializeApplication = nullptr;
    m_insertAboutItems = nullptr;
}
