// dom/scheduler/ScriptTimerTask.h
// A timeout or an interval of a page: its program or function, its period and id, and the run that repeats.
#pragma once

#include "dom/host/DomObject.h"
#include "dom/scheduler/ScriptTask.h"

#include <cstdint>

class ES_Object;
class ES_Program;

// Exactly one of program and function is set. The function is held as a property of a small
// holder object, so that the engine keeps it while the timer waits.
class ScriptTimerTask : public ScriptTask {
public:
    enum Kind : int {
        kInterval = 0,
        kTimeout = 1,
    };

    ScriptTimerTask(DomEnvironment& environment, ScriptContextRecord* context, ES_Program* program, ES_Object* function,
                    int64_t periodMs, uint32_t id, Kind kind);
    ~ScriptTimerTask() override;

    // Prepares the context for a run from the start (program or call).
    bool Prepare();
    int Execute() override;
    ScriptTimerTask* FindTimer(uint32_t id) override { return id == m_id ? this : nullptr; }
    uint32_t Id() const { return m_id; }
    bool IsRunning() const { return m_running; }
    // A timer waiting for its next run has no run begun.
    bool MidRun() const override { return m_runStart >= 0; }
    // Cleared by its own script: it ends after the current slice.
    void Cancel() { m_cancelled = true; }

private:
    ES_Program* m_program;
    DomObject m_holder;
    int64_t m_periodMs;
    uint32_t m_id;
    Kind m_kind;
    bool m_cancelled = false;
    bool m_running = false;
    // The due time the current run started at: an interval keeps its phase from it.
    int64_t m_runStart = -1;
};
