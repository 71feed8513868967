// dom/scheduler/ScriptTask.h
// One piece of script work of a page's scheduler: a due time, a context it owns, and one slice per run.
#pragma once

#include "core/containers/ListElement.h"

#include <cstdint>
#include <functional>

class DomEnvironment;
class HtmlElement;
struct ScriptContextRecord;

// Results of Execute: 1 and 2 a handler answered true or false, 3 finished with a value,
// 4 finished, 5 not finished (the task has a new due time), 6 error.
enum TaskResult : int {
    kTaskTrue = 1,
    kTaskFalse = 2,
    kTaskValue = 3,
    kTaskDone = 4,
    kTaskMore = 5,
    kTaskError = 6,
};

// Due times are milliseconds of the Unix epoch; 0 is always overdue.
class ScriptTask : public ListElement {
public:
    static constexpr int kSliceSteps = 10000;
    static constexpr int64_t kNextSliceMs = 50;

    // Told once, just before the task is deleted, with its last result.
    using EndWatch = std::function<void(ScriptTask& task, int result)>;

    ScriptTask(DomEnvironment& environment, ScriptContextRecord* context);
    ~ScriptTask() override;

    int64_t due = 0;

    // One slice of the context: 1 gives 4, 2 gives 3, 0 moves the due time 50 ms on and gives
    // 5, 3 gives 6.
    virtual int Execute();
    // This task when it is the timer of the id.
    virtual class ScriptTimerTask* FindTimer(uint32_t) { return nullptr; }
    // Whether the task refers to the element (events).
    virtual bool UsesElement(const HtmlElement*) const { return false; }
    // Whether the task holds elements of the page's tree (element events).
    virtual bool HoldsElements() const { return false; }
    // The elements the task refers to went while its slice ran: it must touch none of them.
    virtual void DropElements() {}
    // Whether the task's run has begun and waits for its next slice.
    virtual bool MidRun() const { return m_sliced; }

    ScriptContextRecord* Context() const { return m_context; }
    void SetEndWatch(EndWatch watch) { m_endWatch = std::move(watch); }
    void TellEnd(int result)
    {
        if (m_endWatch)
            m_endWatch(*this, result);
    }

protected:
    void SetContext(ScriptContextRecord* context);
    DomEnvironment& m_environment;

private:
    ScriptContextRecord* m_context;
    EndWatch m_endWatch;
    bool m_sliced = false;
};
