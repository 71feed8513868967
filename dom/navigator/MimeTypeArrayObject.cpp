// dom/navigator/MimeTypeArrayObject.cpp
// navigator.mimeTypes: class "MimeTypeArray", the viewers of the program's list by index and by MIME type.
#include "dom/navigator/MimeTypeArrayObject.h"

#include "core/viewers/Viewer.h"
#include "core/viewers/ViewerList.h"
#include "dom/host/HostArguments.h"
#include "dom/navigator/NavigatorObject.h"

#include <cstring>

// Answers script reads by walking the current viewer list anew each time, so length and positions
// follow the list as it is now. Both lookups first need a list and a page the running script may
// read, and both get their objects from the navigator, which makes and keeps them.
int MimeTypeArrayObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    ViewerList* viewers = NavigatorObject::Viewers();
    if (!viewers || !m_navigator.Readable())
        return 0;
    if (host_arguments::Is(name, "length")) {
        int count = 0;
        for (Viewer* viewer = viewers->FirstViewer(); viewer; viewer = viewer->Next())
            ++count;
        if (result)
            *result = ES_HostValue::Number(count);
        // Returning here keeps "length" from being looked up as a MIME type.
        return 1;
    }
    ES_Object* found = nullptr;
    for (Viewer* viewer = viewers->FirstViewer(); viewer && !found; viewer = viewer->Next())
        if (viewer->type() && std::strcmp(viewer->type(), name) == 0)
            found = m_navigator.MimeTypeValue(*viewer);
    // An unknown name is still answered, with null, whereas GetIndex leaves a position past the
    // end unanswered.
    if (result)
        *result = found ? ES_HostValue::Object(found) : ES_HostValue::Null();
    return 1;
}

int MimeTypeArrayObject::GetIndex(uint32_t index, ES_HostValue* result, ES_Object*)
{
    ViewerList* viewers = NavigatorObject::Viewers();
    if (!viewers || !m_navigator.Readable())
        return 0;
    Viewer* viewer = viewers->FirstViewer();
    // Stops at the list's end, so a huge index costs no more than one walk.
    for (uint32_t i = 0; viewer && i < index; ++i)
        viewer = viewer->Next();
    return host_arguments::AnswerObject(viewer ? m_navigator.MimeTypeValue(*viewer) : nullptr, result);
}
