// dom/scheduler/ScriptScheduler.h
// A page's script tasks in due order, woken by one delayed timer message, one slice of the first task per wake-up.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/messages/MessageTarget.h"

#include <cstdint>

class DomEnvironment;
class ES_Object;
class ES_Program;
class HtmlElement;
class ScriptTask;
struct ScriptContextRecord;

// Tasks with equal due times keep the order they were added in. The scheduler is registered
// for MSG_SCRIPT_TIMER with its document as id exactly while it has tasks, and at most one
// timer message is pending. A task runs unlinked from the list, so that a clear or a dropped
// tree during its slice never deletes it under its own feet.
class ScriptScheduler : public MessageTarget {
public:
    // A timer script that needs another slice, and an overdue re-arm.
    static constexpr int kOverdueDelayMs = 10;
    // The delay a negative one stands for.
    static constexpr int kNegativeDelayMs = 1000;

    explicit ScriptScheduler(DomEnvironment& environment);
    ~ScriptScheduler() override;

    // Ends every task at once (the running one after its slice).
    void Clear();
    // Queues the task by its due time; with runNow an overdue task runs its first slice at
    // once. 5 when it was queued, else the result of its run (it is then deleted).
    int AddTask(ScriptTask* task, bool runNow);
    // A prepared context as a task due at once, run now.
    int AddContextTask(ScriptContextRecord* context);
    // A timeout or interval of the program or function (exactly one) after the delay; the
    // id (a 32-bit count from 0 that skips ids in use).
    uint32_t SetTimer(ES_Program* program, ES_Object* function, double delayMs, bool interval);
    // The timer of the id ends (after its slice when it clears itself); no timer: nothing.
    void ClearTimer(uint32_t id);
    // The element goes: the tasks that refer to it end without running again.
    void DropElement(const HtmlElement* element);
    // The tree goes: every element event ends.
    void DropElementTasks();

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    void RunFirstTask();

    int TaskCount() const { return m_tasks.Count(); }
    // Whether a task is running or has run part of its run and waits for its next slice.
    bool HasUnfinishedRun() const;
    const LinkedList& Tasks() const { return m_tasks; }

    // Milliseconds of the Unix epoch, from the time of day.
    static int64_t Now();

private:
    void Insert(ScriptTask* task);
    void RemoveTask(ScriptTask* task, int result);
    void ArmTimer();
    // Runs one slice of an unlinked task, with the clear and drop rules.
    int RunTask(ScriptTask* task);
    bool IdInUse(uint32_t id) const;

    DomEnvironment& m_environment;
    LinkedList m_tasks;
    uint32_t m_nextId = 0;
    bool m_registered = false;
    ScriptTask* m_running = nullptr;
    bool m_runningCleared = false;
};
