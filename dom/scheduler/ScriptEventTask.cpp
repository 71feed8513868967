// dom/scheduler/ScriptEventTask.cpp
// One element event of a page: its handlers from the first owner up, the event object, and the default action at the end.
#include "dom/scheduler/ScriptEventTask.h"

#include "doc/tree/HtmlElement.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/events/EventObject.h"
#include "dom/events/KeyEventObject.h"
#include "dom/events/MouseEventObject.h"
#include "dom/scheduler/EventTable.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "windows/documents/FramesDocument.h"

// Carries one event from its first owner up through the parents, running the handlers it finds,
// and then performs the default action. StartHandler prepares the context for the current element,
// and Execute runs it in slices; between slices the context and the current element stay in the
// task, so the next Execute continues where the last one stopped. The element pointers are not
// owned: UsesElement lets the scheduler find the tasks that refer to an element that goes, and
// DropElements stops a task whose slice is still running.
ScriptEventTask::ScriptEventTask(DomEnvironment& environment, const ScriptEventData& data)
    : ScriptTask(environment, nullptr),
      m_data(data),
      m_current(data.firstOwner)
{
}

ScriptEventTask::~ScriptEventTask() = default;

bool ScriptEventTask::UsesElement(const HtmlElement* element) const
{
    // The current element counts, not the first owner, so an element the event has already passed
    // no longer ties the task to it unless it has another role.
    return element &&
        (element == m_data.related || element == m_data.target || element == m_data.defaultElement ||
         element == m_current);
}

bool ScriptEventTask::StartHandler()
{
    const EventRow* row = GetEventRow(m_data.kind);
    ES_Object* owner = row ? m_environment.ElementScript(m_current) : nullptr;
    if (!owner)
        return false;
    ES_HostValue handler;
    // The property is read when the event arrives here, so a handler set or replaced by one lower
    // down takes effect.
    ES_GetProperty(owner, row->name, &handler);
    if (handler.tag != ES_HostValue::HV_OBJECT)
        return false;
    ES_Object* function = handler.value.object;
    // No context (scripts stopped): the handler is skipped.
    ScriptContextRecord* context = m_environment.NewRecord(owner, 1);
    if (!context)
        return false;
    SetContext(context);
    ES_HostValue argument;
    // Kinds 7 to 12 get a mouse event and 13 to 15 a key event: a click is 7, a key press 13.
    // Other kinds, such as load, run with the argument left as constructed and no new global
    // "event".
    if (m_data.kind >= kEventClick && m_data.kind <= kEventKeyUp) {
        if (m_data.kind <= kEventMouseOut)
            m_event = std::make_unique<MouseEventObject>(m_data);
        else
            m_event = std::make_unique<KeyEventObject>(m_data);
        m_event->SetCurrentTarget(m_current);
        if (m_event->CreateScriptObject(&m_environment, m_environment.Prototype(kEventPrototype), "MouseEvent")) {
            argument = ES_HostValue::Object(m_event->ScriptObject());
            m_environment.PutGlobalProperty("event", argument);
        }
    }
    // On failure the context is given up, so Execute sees none and moves on to the parent.
    if (!m_environment.CallRecord(context, function, 1, &argument)) {
        SetContext(nullptr);
        m_event.reset();
        return false;
    }
    return true;
}

int ScriptEventTask::Execute()
{
    const EventRow* row = GetEventRow(m_data.kind);
    if (!row || m_dropped)
        return kTaskDone;
    for (;;) {
        // A context still present belongs to a handler that has not finished, and starting another
        // would lose it.
        if (!Context() && m_current)
            StartHandler();
        if (ScriptContextRecord* context = Context()) {
            const int status = m_environment.RunRecord(context, kSliceSteps, false);
            // The page's tree went while the handler ran: nothing of it is touched any more.
            if (m_dropped)
                return kTaskDone;
            // The handler needs another slice. The context and event object are kept, and the
            // later due time lets the scheduler order this task among the others.
            if (status == 0) {
                due += kNextSliceMs;
                return kTaskMore;
            }
            if (status == 2) {
                // Read before SetContext(nullptr) below gives up the context. With several
                // handlers, the last one to finish with a value or an error sets the task's
                // result.
                const ES_HostValue value = m_environment.ResultOf(context);
                if (value.tag == ES_HostValue::HV_BOOLEAN)
                    m_result = value.value.boolean ? kTaskTrue : kTaskFalse;
                else
                    m_result = kTaskValue;
            } else if (status == 3) {
                m_result = kTaskError;
            }
            m_event.reset();
            SetContext(nullptr);
            // A false answer to onclick ends here, with no parents asked and no default action;
            // one to onload does not, as its row is not cancelable.
            if (status == 2 && m_result == kTaskFalse && row->cancelable)
                return kTaskFalse;
        }
        // Without bubbling, the first owner is the one element asked; the default action still
        // follows.
        if (!row->bubbles || !m_current)
            break;
        m_current = m_current->GetEventParent(m_data.related);
        if (!m_current)
            break;
    }
    PerformDefaultAction();
    return m_result;
}

void ScriptEventTask::PerformDefaultAction()
{
    FramesDocument* document = m_environment.GetDocument();
    if (!document || !m_data.defaultElement)
        return;
    // The related element takes the place of the target in the third argument when there is one.
    m_data.defaultElement->PerformDefaultAction(m_data.kind, document, m_data.related ? m_data.related : m_data.target,
                                                m_data.target, m_data.clientX, m_data.clientY, m_data.screenX,
                                                m_data.screenY, m_data.shift ? 1 : 0, m_data.ctrl ? 1 : 0);
}
