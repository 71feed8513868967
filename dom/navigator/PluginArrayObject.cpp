// dom/navigator/PluginArrayObject.cpp
// navigator.plugins: class "PluginArray", the plug-in entries of the program's list by index and by name.
#include "dom/navigator/PluginArrayObject.h"

#include "core/viewers/PluginEntry.h"
#include "core/viewers/ViewerList.h"
#include "dom/host/HostArguments.h"
#include "dom/navigator/NavigatorObject.h"

// Exposes the current plug-in entries to scripts by count, name and position, walking the list on
// each read. The navigator supplies the object for an entry, so reaching it by name or by index
// gives the same one. Without a list, or when the running script may not read the page, nothing is
// answered.
int PluginArrayObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    ViewerList* viewers = NavigatorObject::Viewers();
    if (!viewers || !m_navigator.Readable())
        return 0;
    if (host_arguments::Is(name, "length")) {
        int count = 0;
        for (PluginEntry* entry = viewers->FirstPluginEntry(); entry; entry = entry->Next())
            ++count;
        if (result)
            *result = ES_HostValue::Number(count);
        return 1;
    }
    // An unknown name gives a null object, which AnswerObject turns into 0, not answered.
    return host_arguments::AnswerObject(m_navigator.PluginNamed(name), result);
}

int PluginArrayObject::GetIndex(uint32_t index, ES_HostValue* result, ES_Object*)
{
    ViewerList* viewers = NavigatorObject::Viewers();
    if (!viewers || !m_navigator.Readable())
        return 0;
    PluginEntry* entry = viewers->FirstPluginEntry();
    // Index 2 takes two steps from the first entry; running out leaves null.
    for (uint32_t i = 0; entry && i < index; ++i)
        entry = entry->Next();
    return host_arguments::AnswerObject(entry ? m_navigator.PluginValue(*entry) : nullptr, result);
}
