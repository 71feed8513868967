// doc/document/LogicalDocumentPending.cpp
// The running inline scripts of a document and the stack of text they wrote.
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/document/PendingData.h"
#include "doc/document/DocumentHost.h"
#include "url/loading/ScriptEnvironment.h"
#include "url/registry/Url.h"

#include <cstring>

// Pairs a list of running scripts with a stack of buffers for the text they write.
// QueueRunningScript pushes a buffer when one is needed and then records the script, and
// AddWrittenText adds to whichever buffer is on top. PopPending folds or drops that buffer, and
// ClearScripts empties both lists. Their lengths can differ, because a lone script reuses an open
// buffer that is empty.
PendingData* LogicalDocumentData::NewestPending() const
{
    return static_cast<PendingData*>(pendingStack.Last());
}

void LogicalDocumentData::PushPending()
{
    (new PendingData)->AppendTo(&pendingStack);
}

void LogicalDocumentData::AddWrittenText(const char* text)
{
    if (text)
        AddWrittenText(text, std::strlen(text));
}

void LogicalDocumentData::AddWrittenText(const char* text, size_t length)
{
    if (PendingData* newest = NewestPending())
        newest->Append(text, length);
}

ScriptEnvironment* LogicalDocumentData::GetScriptEnvironment() const
{
    return host ? host->GetScriptEnvironment() : nullptr;
}

void LogicalDocumentData::AddRunningScript(ScriptContext* context, ScriptProgram* program,
                                           ScriptEnvironment* environment)
{
    runningScripts.push_back({context, program, environment});
}

void LogicalDocumentData::QueueRunningScript(ScriptContext* context, ScriptProgram* program,
                                             ScriptEnvironment* environment)
{
    // Text still waiting in the newest buffer follows what the new script writes, so the
    // script gets a buffer of its own then too.
    const PendingData* newest = NewestPending();
    if (!runningScripts.empty() || !newest || newest->HasData())
        PushPending();
    AddRunningScript(context, program, environment);
}

void LogicalDocumentData::PopPending()
{
    PendingData* newest = NewestPending();
    if (!newest)
        return;
    if (!newest->HasData()) {
        // Deleting a buffer also unlinks it from the stack, so no separate removal is needed.
        delete newest;
        return;
    }
    if (auto* lower = static_cast<PendingData*>(newest->PrevElement())) {
        // The lower text goes behind, keeping parse order: with "B" on top of "A", one buffer
        // holding "BA" remains.
        newest->AppendFrom(*lower);
        delete lower;
    }
}

size_t LogicalDocumentData::ParsePending()
{
    // Data that no document owns has nothing to feed, so the result is 0.
    return logicalDocument ? logicalDocument->LoadData(Url(), nullptr, 0, true, false) : 0;
}

void LogicalDocumentData::ClearScripts()
{
    for (const RunningScript& script : runningScripts) {
        if (script.environment) {
            // The context goes first, since it was started on the program.
            script.environment->DeleteContext(script.context);
            script.environment->DeleteProgram(script.program);
        }
    }
    runningScripts.clear();
    pendingStack.Clear();
}
