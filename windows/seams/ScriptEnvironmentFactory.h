// windows/seams/ScriptEnvironmentFactory.h
// What a frames document asks of the script host: its page's environment, and the scheduler's event entries.
#pragma once

class FramesDocument;
class HtmlElement;
class ScriptEnvironment;

// The script host above the windows library makes the environment of a page (its global
// object with the window and document objects and the page's scheduler) and runs the page's
// events as scheduler tasks. Installed by the program and the tools; without one no page runs
// scripts. The entries take the environment this factory made for the document.
class ScriptEnvironmentFactory {
public:
    virtual ~ScriptEnvironmentFactory();
    // A new environment for the document, owned by it; null when none can be made.
    virtual ScriptEnvironment* CreateScriptEnvironment(FramesDocument* document) = 0;

    // An element event (kind: a row of the event table) as a task that runs the handlers from
    // the first owner up and ends in the default action of the default-action element; true
    // when the host took it (the default action is then the task's), false when the document
    // performs the default action itself.
    virtual bool SendElementEvent(ScriptEnvironment* environment, int kind, HtmlElement* related, HtmlElement* target,
                                  HtmlElement* defaultElement, HtmlElement* firstOwner, int screenX, int screenY,
                                  int clientX, int clientY, bool shift, bool ctrl);
    // A key event for the element under the pointer (the last one a mouse over reached).
    virtual void SendKeyEvent(ScriptEnvironment* environment, int kind, int keyCode, bool shift, bool ctrl);
    // The window's handler of the row (onload, onunload) as a task.
    virtual void SendWindowEvent(ScriptEnvironment* environment, int kind);
    // Ends every task of the page's scheduler (timers, intervals, waiting handlers).
    virtual void ClearScheduler(ScriptEnvironment* environment);
    // The document's tree goes: its element tasks and the element under the pointer go first.
    virtual void DropElements(ScriptEnvironment* environment);
    // Whether a script of the page has run part of its run and waits for its next slice.
    virtual bool RunsUnfinishedScript(ScriptEnvironment* environment);

    // Installed by app/ and the tools (tests install fakes); null uninstalls.
    static void Install(ScriptEnvironmentFactory* factory);
    // The installed factory, or null when none is.
    static ScriptEnvironmentFactory* Installed();
};
