// dom/scheduler/ScriptTask.cpp
// One piece of script work of a page's scheduler: a due time, a context it owns, and one slice per run.
#include "dom/scheduler/ScriptTask.h"

#include "dom/environment/DomEnvironment.h"

ScriptTask::ScriptTask(DomEnvironment& environment, ScriptContextRecord* context)
    : m_environment(environment),
      m_context(context)
{
}

ScriptTask::~ScriptTask()
{
    m_environment.DeleteRecord(m_context);
}

void ScriptTask::SetContext(ScriptContextRecord* context)
{
    if (m_context != context)
        m_environment.DeleteRecord(m_context);
    m_context = context;
}

int ScriptTask::Execute()
{
    if (!m_context)
        return kTaskDone;
    switch (m_environment.RunRecord(m_context, kSliceSteps, false)) {
    case 0:
        due += kNextSliceMs;
        m_sliced = true;
        return kTaskMore;
    case 1:
        return kTaskDone;
    case 2:
        return kTaskValue;
    default:
        return kTaskError;
    }
}
