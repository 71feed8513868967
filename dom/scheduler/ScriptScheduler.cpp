// dom/scheduler/ScriptScheduler.cpp
// A page's script tasks in due order, woken by one delayed timer message, one slice of the first task per wake-up.
#include "dom/scheduler/ScriptScheduler.h"

#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/scheduler/ScriptTask.h"
#include "dom/scheduler/ScriptTimerTask.h"

#include <cmath>
#include <sys/time.h>

// Keeps a page's script tasks in a list sorted by due time and runs them from one delayed message.
// AddTask inserts a task and arms the message when that task comes first; HandleCallback leads to
// RunFirstTask, which runs one slice, puts an unfinished task back and arms the next message. The
// list owns its tasks, except that the running one is unlinked and held in m_running. Whatever
// must reach all tasks therefore looks at both places, and a running task is flagged instead of
// deleted.
ScriptScheduler::ScriptScheduler(DomEnvironment& environment) : m_environment(environment)
{
}

ScriptScheduler::~ScriptScheduler()
{
    Clear();
}

int64_t ScriptScheduler::Now()
{
    timeval now {};
    ::gettimeofday(&now, nullptr);
    // Seconds are widened to 64 bits before multiplying so that the product cannot overflow: 12 s
    // and 345678 µs give 12345.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

void ScriptScheduler::Clear()
{
    MessageHandler* handler = m_environment.GetMessageHandler();
    const quintptr id = m_environment.GetIdentifier();
    // The pending message goes too, so no wake-up remains for the tasks ended below.
    RemoveDelayedMessages(handler, MSG_SCRIPT_TIMER, id, 0);
    if (handler && m_registered)
        handler->RemoveCallback(this, MSG_SCRIPT_TIMER, id);
    m_registered = false;
    while (auto* task = static_cast<ScriptTask*>(m_tasks.First())) {
        task->Unlink();
        task->TellEnd(kTaskDone);
        delete task;
    }
    // The running task is not in the list and its Execute is still on the stack; the flag makes
    // RunTask end it when the slice returns.
    if (m_running)
        m_runningCleared = true;
}

int ScriptScheduler::RunTask(ScriptTask* task)
{
    // The outer values are kept because a slice can itself start another task through AddTask with
    // runNow.
    ScriptTask* outer = m_running;
    const bool outerCleared = m_runningCleared;
    m_running = task;
    m_runningCleared = false;
    int result = task->Execute();
    // Cleared while its slice ran: it ends now.
    if (m_runningCleared)
        result = kTaskDone;
    m_running = outer;
    m_runningCleared = outerCleared;
    return result;
}

int ScriptScheduler::AddTask(ScriptTask* task, bool runNow)
{
    const int64_t now = Now();
    // Strictly earlier: a task due in this very millisecond is queued. AddContextTask uses a due
    // time of 0 to pass this test.
    if (runNow && task->due < now) {
        const int result = RunTask(task);
        if (result != kTaskMore) {
            task->TellEnd(result);
            delete task;
            return result;
        }
        task->due += ScriptTask::kNextSliceMs;
    }
    Insert(task);
    // When another task is first, the message already armed for it will lead on to this one, as
    // RunFirstTask arms again after each slice.
    if (task != m_tasks.First())
        return kTaskMore;
    ArmTimer();
    return kTaskMore;
}

int ScriptScheduler::AddContextTask(ScriptContextRecord* context)
{
    auto* task = new ScriptTask(m_environment, context);
    task->due = 0;
    return AddTask(task, true);
}

bool ScriptScheduler::HasUnfinishedRun() const
{
    if (m_running)
        return true;
    for (auto* task = static_cast<ScriptTask*>(m_tasks.First()); task;
         task = static_cast<ScriptTask*>(task->NextElement()))
        if (task->MidRun())
            return true;
    return false;
}

bool ScriptScheduler::IdInUse(uint32_t id) const
{
    for (ListElement* e = m_tasks.First(); e; e = e->NextElement())
        if (static_cast<ScriptTask*>(e)->FindTimer(id))
            return true;
    // The running task is out of the list, yet its timer id is still taken.
    return m_running && m_running->FindTimer(id);
}

uint32_t ScriptScheduler::SetTimer(ES_Program* program, ES_Object* function, double delayMs, bool interval)
{
    // Ids count up from 0; one still in use (after a wrap) is skipped.
    uint32_t id = m_nextId++;
    for (uint32_t tries = 0; IdInUse(id) && tries < 0xFFFFFFFFu; ++tries)
        id = m_nextId++;
    ScriptContextRecord* context = m_environment.NewRecord(nullptr, 1);
    if (!context) {
        // No task will take the program over, so it is deleted here. The script still gets an id,
        // which simply matches no timer.
        if (program)
            m_environment.DeleteEngineProgram(program);
        return id;
    }
    int64_t delay = 0;
    // NaN is tested first because it fails both comparisons and would reach the cast, which is
    // undefined for it. Otherwise -5 becomes 1000, 12.7 becomes 12, and anything above 2147483647
    // is capped there.
    if (std::isnan(delayMs))
        delay = 0;
    else if (delayMs < 0)
        delay = kNegativeDelayMs;
    else
        delay = delayMs > 2147483647.0 ? 2147483647 : static_cast<int64_t>(delayMs);
    auto* task = new ScriptTimerTask(m_environment, context, program, function, delay, id,
                                     interval ? ScriptTimerTask::kInterval : ScriptTimerTask::kTimeout);
    if (!task->Prepare()) {
        delete task;
        return id;
    }
    task->due = Now() + delay;
    // Not run now even with a delay of 0: the script that sets the timer goes on before the
    // timer's own script starts.
    AddTask(task, false);
    return id;
}

void ScriptScheduler::ClearTimer(uint32_t id)
{
    if (m_running) {
        if (ScriptTimerTask* timer = m_running->FindTimer(id)) {
            // Cancelled and not deleted, because the timer is clearing itself from within its own
            // slice.
            timer->Cancel();
            return;
        }
    }
    for (ListElement* e = m_tasks.First(); e; e = e->NextElement()) {
        auto* task = static_cast<ScriptTask*>(e);
        if (task->FindTimer(id)) {
            // The search must stop here, as the list element it stands on has been deleted.
            RemoveTask(task, kTaskDone);
            return;
        }
    }
}

void ScriptScheduler::DropElement(const HtmlElement* element)
{
    // A running task is told to let go of its elements; ScriptEventTask checks this right after
    // its script returns and before it touches them.
    if (m_running && m_running->UsesElement(element))
        m_running->DropElements();
    ListElement* next = nullptr;
    for (ListElement* e = m_tasks.First(); e; e = next) {
        // Read before RemoveTask, which deletes the element e points to.
        next = e->NextElement();
        auto* task = static_cast<ScriptTask*>(e);
        if (task->UsesElement(element))
            RemoveTask(task, kTaskDone);
    }
}

void ScriptScheduler::DropElementTasks()
{
    if (m_running && m_running->HoldsElements())
        m_running->DropElements();
    ListElement* next = nullptr;
    for (ListElement* e = m_tasks.First(); e; e = next) {
        // The successor is taken first here as well, since the task may be deleted below.
        next = e->NextElement();
        auto* task = static_cast<ScriptTask*>(e);
        if (task->HoldsElements())
            RemoveTask(task, kTaskDone);
    }
}

void ScriptScheduler::Insert(ScriptTask* task)
{
    ListElement* after = nullptr;
    for (ListElement* e = m_tasks.First(); e; e = e->NextElement()) {
        // Strictly later, so equal times keep their order: a task due at 20 put into 10, 20, 30
        // goes after the existing 20.
        if (static_cast<ScriptTask*>(e)->due > task->due)
            break;
        after = e;
    }
    if (after)
        task->InsertAfter(after);
    else
        task->PrependTo(&m_tasks);
    MessageHandler* handler = m_environment.GetMessageHandler();
    // The first task inserted registers the callback; it stays registered until the list runs
    // empty or is cleared.
    if (!m_registered && handler) {
        handler->SetCallback(this, MSG_SCRIPT_TIMER, m_environment.GetIdentifier());
        m_registered = true;
    }
}

void ScriptScheduler::RemoveTask(ScriptTask* task, int result)
{
    task->Unlink();
    task->TellEnd(result);
    delete task;
    // With the last task gone, both the registration and the pending message are taken back, so no
    // wake-up arrives for an empty list.
    if (m_tasks.Empty()) {
        MessageHandler* handler = m_environment.GetMessageHandler();
        if (handler && m_registered)
            handler->RemoveCallback(this, MSG_SCRIPT_TIMER, m_environment.GetIdentifier());
        m_registered = false;
        RemoveDelayedMessages(handler, MSG_SCRIPT_TIMER, m_environment.GetIdentifier(), 0);
    }
}

void ScriptScheduler::ArmTimer()
{
    MessageHandler* handler = m_environment.GetMessageHandler();
    auto* first = static_cast<ScriptTask*>(m_tasks.First());
    if (!handler || !first)
        return;
    // A task due in 500 ms gets a delay of 500; one already overdue gets kOverdueDelayMs, which
    // leaves a gap for other messages between slices.
    int64_t delay = first->due - Now();
    if (delay < 0)
        delay = kOverdueDelayMs;
    const quintptr id = m_environment.GetIdentifier();
    // The old message is removed first so that at most one is pending.
    RemoveDelayedMessages(handler, MSG_SCRIPT_TIMER, id, 0);
    PostDelayedMessage(handler, MSG_SCRIPT_TIMER, id, 0, static_cast<int>(delay > 2147483647 ? 2147483647 : delay));
}

void ScriptScheduler::HandleCallback(uint16_t msg, quintptr par1, quintptr)
{
    // The id tells this document's message from that of another scheduler.
    if (msg == MSG_SCRIPT_TIMER && par1 == m_environment.GetIdentifier())
        RunFirstTask();
}

void ScriptScheduler::RunFirstTask()
{
    auto* task = static_cast<ScriptTask*>(m_tasks.First());
    if (!task)
        return;
    task->Unlink();
    const int result = RunTask(task);
    if (result == kTaskMore) {
        // Inserted by its current due time, so another task that is due earlier gets its slice
        // first.
        Insert(task);
    } else {
        task->TellEnd(result);
        delete task;
        // Tested after the run because the script may have added tasks, for instance with
        // setTimeout; the registration must then stay.
        if (m_tasks.Empty()) {
            MessageHandler* handler = m_environment.GetMessageHandler();
            if (handler && m_registered)
                handler->RemoveCallback(this, MSG_SCRIPT_TIMER, m_environment.GetIdentifier());
            m_registered = false;
        }
    }
    // Arms for whichever task is now first, and does nothing when the list is empty.
    ArmTimer();
}
