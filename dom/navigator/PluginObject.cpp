// dom/navigator/PluginObject.cpp
// One plug-in entry of the viewer list as scripts see it: class "Plugin" with its texts and the MIME types that list it.
#include "dom/navigator/PluginObject.h"

#include "core/viewers/Viewer.h"
#include "core/viewers/ViewerList.h"
#include "dom/host/HostArguments.h"
#include "dom/navigator/NavigatorObject.h"

#include <cstring>

using host_arguments::Is;

// Answers script reads on one plug-in entry, by name and by index. The texts are copied at
// construction, a null one becoming empty, while the MIME types are looked up in the viewer list
// on every read, so nothing has to be refreshed when that list changes. A viewer belongs to the
// entry when FindPluginRef finds the entry's name. Nothing is answered while the navigator is not
// readable.
PluginObject::PluginObject(NavigatorObject& navigator, const char* description, const char* fileName, const char* name)
    : m_navigator(navigator),
      m_description(description ? description : ""),
      m_fileName(fileName ? fileName : ""),
      m_name(name ? name : "")
{
}

int PluginObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    ViewerList* viewers = NavigatorObject::Viewers();
    if (!m_navigator.Readable())
        return 0;
    const std::string* text = Is(name, "description") ? &m_description
        : Is(name, "filename")                        ? &m_fileName
        : Is(name, "name")                            ? &m_name
                                                      : nullptr;
    if (text) {
        if (result)
            *result = ES_HostValue::String(text->c_str());
        return 1;
    }
    // The three texts above need no viewer list; the length and the MIME types do.
    if (!viewers)
        return 0;
    if (Is(name, "length")) {
        int count = 0;
        for (Viewer* viewer = viewers->FirstViewer(); viewer; viewer = viewer->Next())
            if (viewer->FindPluginRef(m_name.c_str()))
                ++count;
        if (result)
            *result = ES_HostValue::Number(count);
        return 1;
    }
    // Any other name is taken as a MIME type, which must match exactly and belong to a viewer that
    // lists this plug-in.
    for (Viewer* viewer = viewers->FirstViewer(); viewer; viewer = viewer->Next())
        if (viewer->type() && std::strcmp(viewer->type(), name) == 0 && viewer->FindPluginRef(m_name.c_str()))
            return host_arguments::AnswerObject(m_navigator.MimeTypeValue(*viewer), result);
    return 0;
}

int PluginObject::GetIndex(uint32_t index, ES_HostValue* result, ES_Object*)
{
    ViewerList* viewers = NavigatorObject::Viewers();
    if (!viewers || !m_navigator.Readable())
        return 0;
    uint32_t seen = 0;
    for (Viewer* viewer = viewers->FirstViewer(); viewer; viewer = viewer->Next()) {
        if (!viewer->FindPluginRef(m_name.c_str()))
            continue;
        // Counts matching viewers alone: with index 1 and viewers A and C matching but B not, A
        // raises seen to 1 and is passed over, B is not counted, and C is answered.
        if (seen++ < index)
            continue;
        return host_arguments::AnswerObject(m_navigator.MimeTypeValue(*viewer), result);
    }
    return 0;
}
