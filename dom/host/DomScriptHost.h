// dom/host/DomScriptHost.h
// The script host of pages: makes each frames document's environment and runs its element, key and window events as tasks.
#pragma once

#include "dom/scheduler/ScriptTask.h"
#include "windows/seams/ScriptEnvironmentFactory.h"

#include <cstddef>

class DomEnvironment;
struct ScriptEventData;

// Installed by the program and tirel-window as the windows library's factory. The static
// entries are the same roads with a watch told when the task ends (tools and tests).
class DomScriptHost : public ScriptEnvironmentFactory {
public:
    ScriptEnvironment* CreateScriptEnvironment(FramesDocument* document) override;
    bool SendElementEvent(ScriptEnvironment* environment, int kind, HtmlElement* related, HtmlElement* target,
                          HtmlElement* defaultElement, HtmlElement* firstOwner, int screenX, int screenY, int clientX,
                          int clientY, bool shift, bool ctrl) override;
    void SendKeyEvent(ScriptEnvironment* environment, int kind, int keyCode, bool shift, bool ctrl) override;
    void SendWindowEvent(ScriptEnvironment* environment, int kind) override;
    void ClearScheduler(ScriptEnvironment* environment) override;
    void DropElements(ScriptEnvironment* environment) override;
    bool RunsUnfinishedScript(ScriptEnvironment* environment) override;

    // The page environment behind a document's ScriptEnvironment, or null.
    static DomEnvironment* EnvironmentOf(ScriptEnvironment* environment);
    // An element event as a task; false (nothing queued, no watch told) when the page's
    // scripts are off or stopped.
    static bool FireElementEvent(DomEnvironment& environment, const ScriptEventData& data, ScriptTask::EndWatch watch);
    // A key event for the element under the pointer; false when there is none or scripts
    // are off or stopped.
    static bool FireKeyEvent(DomEnvironment& environment, int kind, int keyCode, bool shift, bool ctrl,
                             ScriptTask::EndWatch watch);
    // The window's handler of the row; false when it has none or scripts are off or stopped.
    static bool FireWindowEvent(DomEnvironment& environment, int kind, ScriptTask::EndWatch watch);
    // Runs the program text as a task; false when it does not compile (the watch is then
    // told nothing) or scripts are off or stopped.
    static bool Evaluate(DomEnvironment& environment, const char* text, size_t length, ScriptTask::EndWatch watch);
};
