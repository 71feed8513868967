// dom/window/FramesArrayObject.cpp
// The window's frames collection: the windows of its frames by index and by frame name.
#include "dom/window/FramesArrayObject.h"

#include "dom/window/WindowObject.h"
#include "windows/documents/FramesDocument.h"

#include <cstring>

// Looks the page up through the window on every access and passes the frame document it finds to
// WindowObject::AnswerWindow, which makes the script value or reports no result.
int FramesArrayObject::GetIndex(uint32_t index, ES_HostValue* result, ES_Object*)
{
    FramesDocument* page = m_window.Page();
    if (!page || index >= static_cast<uint32_t>(page->GetFrameCount()))
        return 0;
    return WindowObject::AnswerWindow(page->GetFrameDoc(static_cast<int>(index)), result);
}

int FramesArrayObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    FramesDocument* page = m_window.Page();
    if (!page)
        return 0;
    // Tested before the frame names, so a frame called "length" cannot hide the count.
    if (std::strcmp(name, "length") == 0) {
        if (result)
            *result = ES_HostValue::Number(page->GetFrameCount());
        return 1;
    }
    return WindowObject::AnswerWindow(page->GetFrameDocByName(name), result);
}
