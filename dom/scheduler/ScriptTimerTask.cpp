// dom/scheduler/ScriptTimerTask.cpp
// A timeout or an interval of a page: its program or function, its period and id, and the run that repeats.
#include "dom/scheduler/ScriptTimerTask.h"

#include "dom/environment/DomEnvironment.h"
#include "lang/ecmascript/ES_EngineAPI.h"

ScriptTimerTask::ScriptTimerTask(DomEnvironment& environment, ScriptContextRecord* context, ES_Program* program,
                                 ES_Object* function, int64_t periodMs, uint32_t id, Kind kind)
    : ScriptTask(environment, context),
      m_program(program),
      m_periodMs(periodMs),
      m_id(id),
      m_kind(kind)
{
    if (function && m_holder.CreateScriptObject(&environment, environment.GetObjectPrototype(), "Object"))
        m_holder.PutObjectProperty("f", function);
}

ScriptTimerTask::~ScriptTimerTask()
{
    if (m_program)
        ES_DeleteProgram(m_program);
}

bool ScriptTimerTask::Prepare()
{
    ScriptContextRecord* context = Context();
    if (!context)
        return false;
    if (m_program)
        return m_environment.StartRecord(context, m_program);
    ES_HostValue function;
    m_holder.GetProperty("f", &function);
    if (function.tag != ES_HostValue::HV_OBJECT)
        return false;
    return m_environment.CallRecord(context, function.value.object, 0, nullptr);
}

int ScriptTimerTask::Execute()
{
    if (m_runStart < 0)
        m_runStart = due;
    m_running = true;
    const int result = ScriptTask::Execute();
    if (m_cancelled)
        return kTaskDone;
    m_running = false;
    if (result == kTaskMore) {
        // A timer's next slice comes 100 ms after the previous one.
        due += kNextSliceMs;
        return kTaskMore;
    }
    if (result == kTaskError || m_kind == kTimeout)
        return result;
    // An interval runs again, one period after the due time its run started at.
    if (!Prepare())
        return kTaskDone;
    due = m_runStart + m_periodMs;
    m_runStart = -1;
    return kTaskMore;
}
