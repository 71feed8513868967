// app/ProgramScriptEnvironments.cpp
// The program's script environments of pages: the least script host, writing into the page.
#include "app/ProgramScriptEnvironments.h"

#include "dom/host/BasicScriptEnvironment.h"
#include "windows/documents/FramesDocument.h"

ScriptEnvironment* ProgramScriptEnvironments::CreateScriptEnvironment(FramesDocument* document)
{
    return new BasicScriptEnvironment(
        [document](const char* text, size_t length) { document->WriteText(text, length); });
}
