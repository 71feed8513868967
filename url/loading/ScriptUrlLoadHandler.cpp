// url/loading/ScriptUrlLoadHandler.cpp
// The load handler of javascript: addresses: runs the text in the document's script environment.
#include "url/loading/ScriptUrlLoadHandler.h"

#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "url/loading/ScriptEnvironment.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <cstring>
#include <string>

ScriptUrlLoadHandler::ScriptUrlLoadHandler(UrlRecord* record, MessageHandler* handler) : LoadHandler(record, handler)
{
}

ScriptUrlLoadHandler::~ScriptUrlLoadHandler()
{
    EndScript();
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallbacks(this);
}

LoadHandler* ScriptUrlLoadHandler::Make(UrlRecord* record, MessageHandler* handler)
{
    return new ScriptUrlLoadHandler(record, handler);
}

size_t ScriptUrlLoadHandler::ReadData(char* buffer, size_t size)
{
    (void)buffer;
    (void)size;
    return 0;
}

void ScriptUrlLoadHandler::StopLoading(bool dequeue)
{
    (void)dequeue;  // the script ends when the handler goes
}

void ScriptUrlLoadHandler::EndScript()
{
    if (m_context && m_environment)
        m_environment->DeleteContext(m_context);
    if (m_program && m_environment)
        m_environment->DeleteProgram(m_program);
    m_context = nullptr;
    m_program = nullptr;
}

void ScriptUrlLoadHandler::Fail(bool atStart)
{
    UrlRecord* record = GetRecord();
    if (atStart && record->GetLoadState()) {
        // The load fails through its state at once: the receivers are told, once, and the
        // state lets this handler go when its Load returns.
        record->GetLoadState()->SetError(kScriptFailed);
        return;
    }
    PostMessage(MessageHandler::Global(), MSG_COMM_ERROR, GetId(), kScriptFailed);
}

int ScriptUrlLoadHandler::Load()
{
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    ScriptDocument* document = state ? state->GetTargetDocument() : nullptr;
    if (!document)
        return 0;
    ScriptEnvironment* environment = document->GetScriptEnvironment();
    if (!environment || !environment->HasEngine()) {
        Fail(true);
        return 0;
    }
    m_environment = environment;
    const char* source = record->GetPath();
    m_program = environment->CompileText(source, source ? std::strlen(source) : 0);
    if (!m_program) {
        // One box, with the document's address (its password hidden).
        if (MessageHandler* handler = document->GetMessageHandler()) {
            const std::string address = document->GetUrl().GetRep()->Name(URL_NAME_MASKED);
            handler->QueueErrorBox(environment, address.c_str(), "parse error", 0);
        }
        Fail(true);
        return 0;
    }
    m_context = environment->CreateContext(kLanguageVersion);
    if (!m_context) {
        EndScript();
        return 0;
    }
    environment->StartProgram(m_context, m_program);
    if (MessageHandler* handler = GetMessageHandler()) {
        const uint16_t timer[] = {MSG_SCRIPT_TIMER};
        handler->SetCallbackList(this, GetId(), timer, 1);
    }
    SetProgressInformation(kProgressRunningScript, 0, 0);
    // The first slice runs now; what it reports arrives through the message queue.
    HandleCallback(MSG_SCRIPT_TIMER, GetId(), 0);
    return 1;
}

void ScriptUrlLoadHandler::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    (void)par2;
    if (msg != MSG_SCRIPT_TIMER || par1 != GetId() || !m_context)
        return;
    const int result = m_environment->RunSlice(m_context, kSliceSteps, true);
    if (result == ScriptEnvironment::kNotEnded) {
        PostDelayedMessage(GetMessageHandler(), MSG_SCRIPT_TIMER, GetId(), 0, kSliceDelayMs);
        return;
    }
    UrlRecord* record = GetRecord();
    std::string text;
    if (result == ScriptEnvironment::kEndedWithValue) {
        m_environment->GetResult(m_context, text);  // a value without text gives an empty page
        record->SetContentType(0);
        if (record->EnsureLoadState()) {
            UrlLoadState* state = record->GetLoadState();
            state->SetMimeTypeText("text/html");
            state->SetHeadersAnnounced(true);
            state->GetReceivers().BroadcastMessage(MSG_HEADER_LOADED, Par(record), record->VisitedTime() ? 0 : 1, 0, 0);
            state->WriteDocumentData(text.data(), text.size());
        }
        PostMessage(MessageHandler::Global(), MSG_COMM_CLOSED, GetId(), 0);
    } else {
        // The load state tells the receivers when the failure arrives.
        Fail(false);
    }
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallbacks(this);
    EndScript();
}
