// app/ProgramScriptEnvironments.h
// The program's script environments of pages: the least script host, writing into the page.
#pragma once

#include "windows/seams/ScriptEnvironmentFactory.h"

// Each frames document gets a global object and a document whose write and writeln go into
// the page (FramesDocument::WriteText).
class ProgramScriptEnvironments : public ScriptEnvironmentFactory {
public:
    ScriptEnvironment* CreateScriptEnvironment(FramesDocument* document) override;
};
