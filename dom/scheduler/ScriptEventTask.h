// dom/scheduler/ScriptEventTask.h
// One element event of a page: its handlers from the first owner up, the event object, and the default action at the end.
#pragma once

#include "dom/scheduler/ScriptTask.h"

#include <memory>

class EventObject;
class FramesDocument;
class HtmlElement;

// What the event happened with; positions are the pointer's (mouse kinds) and the key code
// the GUI's (key kinds).
struct ScriptEventData {
    int kind = 0;
    HtmlElement* related = nullptr;
    HtmlElement* target = nullptr;
    HtmlElement* defaultElement = nullptr;
    HtmlElement* firstOwner = nullptr;
    int screenX = 0;
    int screenY = 0;
    int clientX = 0;
    int clientY = 0;
    bool shift = false;
    bool ctrl = false;
    int keyCode = 0;
};

// A handler that cannot run (no context: scripts stopped) or fails changes nothing: the
// event goes on up and the default action runs; only a false answer of a cancelable
// event's handler stops both.
class ScriptEventTask : public ScriptTask {
public:
    ScriptEventTask(DomEnvironment& environment, const ScriptEventData& data);
    ~ScriptEventTask() override;

    int Execute() override;
    bool UsesElement(const HtmlElement* element) const override;
    bool HoldsElements() const override { return true; }
    void DropElements() override { m_dropped = true; }

private:
    // Makes the context for the current element's handler; false when it has none.
    bool StartHandler();
    void PerformDefaultAction();

    ScriptEventData m_data;
    HtmlElement* m_current;
    std::unique_ptr<EventObject> m_event;
    int m_result = kTaskDone;
    bool m_dropped = false;
};
