// dom/navigator/MimeTypeObject.cpp
// One MIME type of the viewer list as scripts see it: class "MimeType" with its type, description, suffixes and chosen plug-in.
#include "dom/navigator/MimeTypeObject.h"

#include "core/viewers/Viewer.h"
#include "core/viewers/ViewerList.h"
#include "dom/host/HostArguments.h"
#include "dom/navigator/NavigatorObject.h"

#include <cstring>

using host_arguments::Is;

MimeTypeObject::MimeTypeObject(NavigatorObject& navigator, const char* description, const char* suffixes,
                               const char* type)
    : m_navigator(navigator),
      m_description(description ? description : ""),
      m_suffixes(suffixes ? suffixes : ""),
      m_type(type ? type : "")
{
}

int MimeTypeObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    if (!m_navigator.Readable())
        return 0;
    const std::string* text = Is(name, "description") ? &m_description
        : Is(name, "suffixes")                        ? &m_suffixes
        : Is(name, "type")                            ? &m_type
                                                      : nullptr;
    if (text) {
        if (result)
            *result = ES_HostValue::String(text->c_str());
        return 1;
    }
    if (!Is(name, "enabledPlugin"))
        return 0;
    // The plug-in the viewer of this type has chosen, by its name.
    ES_Object* plugin = nullptr;
    if (ViewerList* viewers = NavigatorObject::Viewers())
        for (Viewer* viewer = viewers->FirstViewer(); viewer && !plugin; viewer = viewer->Next())
            if (viewer->type() && m_type == viewer->type() && viewer->GetPluginName())
                plugin = m_navigator.PluginNamed(viewer->GetPluginName());
    if (result)
        *result = plugin ? ES_HostValue::Object(plugin) : ES_HostValue::Null();
    return 1;
}
