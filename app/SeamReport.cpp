// app/SeamReport.cpp
// The trace's list of the seams and the implementation the program installed in each.
#include "app/SeamReport.h"

#include "app/Trace.h"
#include "comm/sockets/SslConnectionFactory.h"
#include "core/dialogs/DialogDisplay.h"
#include "core/dialogs/MessageBoxHost.h"
#include "core/memory/MemoryPurgeHooks.h"
#include "core/messages/NetworkHooks.h"
#include "core/messages/WindowListHooks.h"
#include "core/prefs/CoreSettings.h"
#include "core/prefs/PrefsServices.h"
#include "core/viewers/ViewerListHost.h"
#include "doc/style/FontAttributesFactory.h"
#include "doc/style/SystemFontList.h"
#include "doc/tree/FormObjectFactory.h"
#include "windows/seams/KeyGenerator.h"
#include "layout/devices/DeviceViewFactory.h"
#include "ssl/seams/CertificateQuestion.h"
#include "ssl/seams/PasswordPrompt.h"
#include "ui/seams/HotListViewFactory.h"
#include "url/auth/AuthenticationPrompt.h"
#include "url/auth/DigestServices.h"
#include "url/loading/CharsetConverterFactory.h"
#include "url/loading/HtmlTokenizerHooks.h"
#include "url/pages/FontFamilySource.h"
#include "url/pages/GlobalHistoryAccess.h"
#include "url/registry/ServerSecurity.h"
#include "windows/seams/CertificateInstaller.h"
#include "windows/seams/DocumentWindowFactory.h"
#include "windows/seams/GlobalHistoryServices.h"
#include "windows/seams/ImageCacheServices.h"
#include "windows/seams/ScriptEnvironmentFactory.h"
#include "windows/seams/WindowListServices.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace {

// The class name of the object's dynamic type; "none" for null, for the interface itself and
// for the no-op stand-ins kept in the interfaces' own source files (unnamed namespaces).
template <typename Interface>
std::string ImplementationOf(const Interface* object)
{
    // The null test must come first, since typeid of a dereferenced null pointer to a polymorphic
    // class throws std::bad_typeid. For a polymorphic interface, typeid looks at the object
    // itself, not at the pointer's declared type.
    if (!object || typeid(*object) == typeid(Interface))
        return "none";
    int status = 0;
    // With a null buffer the demangler allocates the text with malloc, so it has to be released
    // with free, not delete.
    char* demangled = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    // The name is copied into the string before the buffer goes; if demangling fails, the raw type
    // name is used instead.
    std::string name = status == 0 && demangled ? demangled : typeid(*object).name();
    std::free(demangled);
    // This looks for the words the demangler writes for an unnamed namespace, so it has to run on
    // the readable name.
    if (name.find("anonymous namespace") != std::string::npos)
        return "none";
    return name;
}

// Interface is deduced from the pointer's declared type, so each seam is compared with its own
// interface class.
template <typename Interface>
void Line(const char* seam, const Interface* object)
{
    // With the object that Start installs for PrefsServices, the line reads "seam PrefsServices
    // ProgramPrefsServices".
    Trace::Line(std::string("seam ") + seam + " " + ImplementationOf(object));
}

}  // namespace

// Reports what is installed at the moment of the call and changes nothing. Each installed object
// must still be alive, because its type is read through the pointer; Finish likewise uninstalls
// the prompt and the factories before deleting them.
void TraceSeams()
{
    // Without an open trace the type lookups and demangling are skipped.
    if (!Trace::IsOpen())
        return;
    Line("NetworkHooks", NetworkHooks::Installed());
    Line("SslConnectionFactory", SslConnectionFactory::Installed());
    Line("WindowListHooks", WindowListHooks::Installed());
    // Current gives a reference, so the pointer is not null here and "none" can come only from the
    // type checks.
    Line("CoreSettings", &CoreSettings::Current());
    Line("PrefsServices", PrefsServices::Installed());
    Line("DialogDisplay", DialogDisplay::Installed());
    Line("AuthenticationPrompt", AuthenticationPrompt::Installed());
    Line("MessageBoxHost", MessageBoxHost::Installed());
    Line("MemoryPurgeHooks", MemoryPurgeHooks::Installed());
    Line("ServerSecurity", ServerSecurity::Installed());
    Line("CharsetConverterFactory", CharsetConverterFactory::Installed());
    Line("FormObjectFactory", FormObjectFactory::Installed());
    Line("HtmlTokenizerHooks", HtmlTokenizerHooks::Installed());
    Line("SystemFontList", SystemFontList::Installed());
    Line("FontAttributesFactory", FontAttributesFactory::Installed());
    Line("GlobalHistoryAccess", GlobalHistoryAccess::Installed());
    Line("FontFamilySource", FontFamilySource::Installed());
    Line("WindowListServices", WindowListServices::Installed());
    Line("ScriptEnvironmentFactory", ScriptEnvironmentFactory::Installed());
    // Start installs the main window itself here, so the line then names MainWindow.
    Line("DocumentWindowFactory", DocumentWindowFactory::Installed());
    Line("GlobalHistoryServices", GlobalHistoryServices::Installed());
    Line("ImageCacheServices", ImageCacheServices::Installed());
    Line("DeviceViewFactory", DeviceViewFactory::Installed());
    Line("CertificateInstaller", CertificateInstaller::Installed());
    Line("DigestServices", DigestServices::Installed());
    Line("PasswordPrompt", PasswordPrompt::Installed());
    Line("HotListViewFactory", HotListViewFactory::Installed());
    Line("CertificateQuestion", CertificateQuestion::Installed());
    Line("KeyGenerator", KeyGenerator::Installed());
    // Seams do not register themselves: a new one appears in the trace only when a line is added
    // to this list.
    Line("ViewerListHost", ViewerListHost::Installed());
}
