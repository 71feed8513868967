// dom/navigator/NavigatorObject.cpp
// The window's navigator object: class "Navigator", the user-agent names, and the plug-in and MIME-type lists of its prototype.
#include "dom/navigator/NavigatorObject.h"

#include "core/prefs/Prefs.h"
#include "core/text/TextUtilities.h"
#include "core/viewers/PluginEntry.h"
#include "core/viewers/Viewer.h"
#include "core/viewers/ViewerList.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/host/HostArguments.h"
#include "dom/host/ScriptOrigin.h"
#include "dom/navigator/MimeTypeArrayObject.h"
#include "dom/navigator/MimeTypeObject.h"
#include "dom/navigator/PluginArrayObject.h"
#include "dom/navigator/PluginObject.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/FramesDocument.h"

#include <cstring>

using host_arguments::Is;

namespace {

// The user-agent text is read into a buffer of this size.
constexpr int kUserAgentBuffer = 4096;

// Answers the navigator's names from the preferences and the user-agent text, and hands out the
// script objects for viewers and plug-in entries. Setup must run with an environment before the
// two lists and two methods can be found on the prototype. The list objects then call back into
// MimeTypeValue, PluginValue and PluginNamed, which search the objects already made before making
// another. Text answers share one buffer, m_text, while the made objects stay in two growing
// vectors owned by the navigator.
const Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

std::string UserAgent()
{
    char buffer[kUserAgentBuffer];
    // Terminated beforehand, so the text is empty if the call writes nothing.
    buffer[0] = '\0';
    MakeUserAgent(buffer, sizeof buffer);
    return buffer;
}

// An empty preference counts as unset, just like a null one.
const char* OrDefault(const char* value, const char* fallback)
{
    return value && *value ? value : fallback;
}

}  // namespace

NavigatorObject::NavigatorObject()
    : m_javaEnabled("javaEnabled", nullptr,
                    [](ES_Object*, ES_HostValue*, int, ES_HostValue* result, void*) {
                        const Prefs* prefs = CurrentPrefs();
                        // Without preferences the answer is true.
                        if (result)
                            *result = ES_HostValue::Boolean(prefs ? prefs->GetJavaEnabled() != 0 : true);
                        return 1;
                    }),
      m_taintEnabled("taintEnabled", nullptr, [](ES_Object*, ES_HostValue*, int, ES_HostValue* result, void*) {
          if (result)
              *result = ES_HostValue::Boolean(false);
          return 1;
      })
{
}

// Defined here because the unique_ptr members need the complete classes, which the header only
// declares.
NavigatorObject::~NavigatorObject() = default;

void NavigatorObject::Setup()
{
    DomEnvironment* environment = GetEnvironment();
    if (m_setUp || !environment)
        return;
    // Set before the prototype is fetched, so later calls return early even when this one stops
    // below. Without an environment the flag stays clear and a later call can still do the work.
    m_setUp = true;
    ES_Object* prototype = environment->Prototype(kNavigatorPrototype);
    if (!prototype)
        return;
    ES_Object* objectPrototype = environment->GetObjectPrototype();
    m_pluginArray = std::make_unique<PluginArrayObject>(*this);
    m_mimeTypeArray = std::make_unique<MimeTypeArrayObject>(*this);
    const auto put = [&](const char* name, ES_Object* object) {
        const ES_HostValue value = ES_HostValue::Object(object);
        ES_PutProperty(prototype, name, &value);
    };
    // Each property is put only once its script object exists; one that fails does not hold back
    // the others.
    if (m_pluginArray->CreateScriptObject(environment, objectPrototype, "PluginArray"))
        put("plugins", m_pluginArray->ScriptObject());
    if (m_mimeTypeArray->CreateScriptObject(environment, objectPrototype, "MimeTypeArray"))
        put("mimeTypes", m_mimeTypeArray->ScriptObject());
    if (m_javaEnabled.CreateScriptMethod(environment, "javaEnabled", nullptr))
        put("javaEnabled", m_javaEnabled.ScriptObject());
    if (m_taintEnabled.CreateScriptMethod(environment, "taintEnabled", nullptr))
        put("taintEnabled", m_taintEnabled.ScriptObject());
}

// Asks about the navigator's own page, not the caller's. With no environment or no document there
// is no page to protect, and the answer is true.
bool NavigatorObject::Readable() const
{
    FramesDocument* page = GetEnvironment() ? GetEnvironment()->GetDocument() : nullptr;
    return !page || ScriptOrigin::RunningMayReach(page);
}

ViewerList* NavigatorObject::Viewers()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetViewers() : nullptr;
}

// The result points into m_text, so it holds only until the next text answer of this navigator; a
// caller that needs it longer must copy it.
int NavigatorObject::Answer(const std::string& text, ES_HostValue* result)
{
    return host_arguments::AnswerText(m_text, text, result);
}

int NavigatorObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    if (!GetEnvironment() || !Readable())
        return 0;
    const Prefs* prefs = CurrentPrefs();
    if (Is(name, "userAgent"))
        return Answer(UserAgent(), result);
    if (Is(name, "appCodeName"))
        return Answer(OrDefault(prefs ? prefs->GetJavaScriptAppCodeName() : nullptr, "Mozilla"), result);
    if (Is(name, "appVersion")) {
        // From just after the first "/" up to and including the next ")".
        const std::string agent = UserAgent();
        const size_t slash = agent.find('/');
        // Without a slash there is no version part, and the name goes unanswered.
        if (slash == std::string::npos)
            return 0;
        const size_t close = agent.find(')', slash + 1);
        // The length close - slash takes in the bracket: in "A/1 (B) C" the slash is at 1 and the
        // bracket at 6, so five characters from 2 give "1 (B)". With no bracket the rest of the
        // text is taken.
        return Answer(agent.substr(slash + 1, close == std::string::npos ? std::string::npos : close - slash), result);
    }
    if (Is(name, "language"))
        return Answer(OrDefault(Prefs::GetLanguageCode(), "en"), result);
    if (Is(name, "platform"))
        return Answer(OrDefault(GetOSName(), ""), result);
    if (Is(name, "appName")) {
        // The environment's user-agent id picks both the preference and its fallback; ids other
        // than 1 and 3 share the default branch.
        switch (GetEnvironment()->UserAgentId()) {
        case 1:
            return Answer(OrDefault(prefs ? prefs->GetJavaScriptTirelAppName() : nullptr, "Tirel"), result);
        case 3:
            return Answer(OrDefault(prefs ? prefs->GetJavaScriptIEAppName() : nullptr, "Microsoft Internet Explorer"),
                          result);
        default:
            return Answer(OrDefault(prefs ? prefs->GetJavaScriptAppName() : nullptr, "Netscape"), result);
        }
    }
    return 0;
}

// Objects are keyed by the type text alone, so viewers with equal types share the object made for
// the first one asked for. This also gives a script the same object on repeated reads.
ES_Object* NavigatorObject::MimeTypeValue(const Viewer& viewer)
{
    DomEnvironment* environment = GetEnvironment();
    if (!environment || !viewer.type())
        return nullptr;
    for (const std::unique_ptr<MimeTypeObject>& made : m_mimeTypes)
        if (made->Type() == viewer.type())
            return made->ScriptObject();
    auto object =
        std::make_unique<MimeTypeObject>(*this, viewer.plugin().GetThirdText(), viewer.extensions(), viewer.type());
    if (!object->CreateScriptObject(environment, environment->GetObjectPrototype(), "MimeType"))
        return nullptr;
    // Kept only after its script object was made, so a failed attempt leaves no entry behind and
    // the next read tries again. The vector holds pointers, so growth does not move the objects.
    m_mimeTypes.push_back(std::move(object));
    return m_mimeTypes.back()->ScriptObject();
}

// Keyed by name and file together, so two entries of the same name with different paths get
// separate objects. Null texts are compared as empty ones.
ES_Object* NavigatorObject::PluginValue(const PluginEntry& entry)
{
    DomEnvironment* environment = GetEnvironment();
    if (!environment)
        return nullptr;
    // An entry's name is its type description, the name its types' candidates carry.
    const std::string name = entry.typeDescription() ? entry.typeDescription() : "";
    const std::string file = entry.path() ? entry.path() : "";
    for (const std::unique_ptr<PluginObject>& made : m_plugins)
        if (made->Name() == name && made->FileName() == file)
            return made->ScriptObject();
    auto object =
        std::make_unique<PluginObject>(*this, entry.pluginDescription(), entry.path(), entry.typeDescription());
    if (!object->CreateScriptObject(environment, environment->GetObjectPrototype(), "Plugin"))
        return nullptr;
    m_plugins.push_back(std::move(object));
    return m_plugins.back()->ScriptObject();
}

// Entries without a type description are passed over, and among entries of equal name the first in
// the list wins.
ES_Object* NavigatorObject::PluginNamed(const char* name)
{
    ViewerList* viewers = Viewers();
    if (!viewers || !name)
        return nullptr;
    for (PluginEntry* entry = viewers->FirstPluginEntry(); entry; entry = entry->Next())
        if (entry->typeDescription() && std::strcmp(entry->typeDescription(), name) == 0)
            return PluginValue(*entry);
    return nullptr;
}
