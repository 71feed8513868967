// url/loading/LoadHandler.cpp
// The base of every scheme's load handler: the record it loads, kept progress, authentication.
#include "url/loading/LoadHandler.h"

#include "url/registry/HttpInformation.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

LoadHandler::LoadHandler(UrlRecord* record, MessageHandler* handler)
    : ProtocolLayer(handler, nullptr, nullptr),
      m_record(record)
{
}

LoadHandler::~LoadHandler()
{
    m_record = nullptr;
}

// The state is looked up through the record on each call and not cached; a null record gives null,
// which the callers here test for.
UrlLoadState* LoadHandler::GetLoadState() const
{
    return m_record ? m_record->GetLoadState() : nullptr;
}

int LoadHandler::ProcessReceivedData()
{
    if (UrlLoadState* state = GetLoadState())
        state->HandleDataLoaded();
    return 0;
}

int LoadHandler::ProcessReceivedDataFromOther()
{
    // The qualified name bypasses virtual dispatch, so an override of ProcessReceivedData in a
    // derived handler is not entered from here.
    return LoadHandler::ProcessReceivedData();
}

// The text is copied, so the caller's buffer need not outlive the call. Null stays distinct from
// an empty string.
void LoadHandler::Keep(int code, quintptr parameter, const char* text)
{
    m_keptCode = code;
    m_keptParameter = parameter;
    m_keptText = text ? std::make_unique<std::string>(text) : nullptr;
}

void LoadHandler::Report(int code, quintptr parameter, const char* text)
{
    if (UrlLoadState* state = GetLoadState())
        state->GetReceivers().ReportProgress(code, static_cast<qint64>(parameter), text);
}

void LoadHandler::SetProgressInformation(int code, quintptr par1, quintptr par2)
{
    const char* text = reinterpret_cast<const char*>(par2);
    switch (code) {
    case kProgressLookup:
    case kProgressCompletingName:
    case kProgressWaitingForConnection:
    case kProgressProxyConnect:
    case kProgressHostConnect:
    case kProgressSendingRequest:
    case 12:
    case kProgressRunningScript:
    case kProgressConfirmCookies:
    case kProgressRequestSent:
    case 33347:
        Keep(code, par1, text);
        Report(code, par1, text);
        break;
    case kProgressUploadBytes:
        // Receivers get the byte code (18) but the phase code (11) is kept, so a later repeat
        // shows the upload phase with the last byte parameter. Receiving does the same with 20 and
        // 13.
        Keep(kProgressUploading, par1, text);
        Report(code, par1, text);
        break;
    case kProgressReceiveBytes:
        Keep(kProgressReceiving, par1, text);
        Report(code, par1, text);
        break;
    case kProgressRequestCompleted:
        // Clearing the kept code makes ReportKeptProgress silent once the request is complete.
        Keep(kProgressNone, 0, nullptr);
        Report(code, par1, text);
        break;
    case kProgressSecurityLevel:
        // The state takes only the low four bits as the level, while receivers get the whole
        // parameter: 0x13 sets level 3 and reports 0x13.
        if (UrlLoadState* state = GetLoadState())
            state->SetSecurityState(static_cast<int>(par1 & 0x0F), text);
        Report(code, par1, text);
        break;
    case kProgressUploadStep:
        // Reported without being kept, so the previously kept code survives the step.
        Report(code, par1, text);
        break;
    case kProgressStatusText:
        if (UrlLoadState* state = GetLoadState()) {
            // Stored only, with no report to receivers. A null text clears the stored one.
            HttpInformation* http = state->GetHttpInfo();
            http->statusText = text ? std::optional<std::string>(text) : std::nullopt;
        }
        break;
    default:
        // The raw parameters go on, since par2 need not be text for a code not handled above.
        ProtocolLayer::SetProgressInformation(code, par1, par2);
        break;
    }
}

void LoadHandler::ReportKeptProgress()
{
    if (m_keptCode == kProgressNone)
        return;
    // Only the reported code is mapped from 25 to 8; the kept one remains 25.
    const int code = m_keptCode == kProgressRequestSent ? kProgressSendingRequest : m_keptCode;
    // The text is reported from a copy: a receiver may set new progress meanwhile.
    const std::string text = m_keptText ? *m_keptText : std::string();
    Report(code, m_keptParameter, m_keptText ? text.c_str() : nullptr);
}

void LoadHandler::ApplyAuthentication(AuthEntry* entry)
{
    (void)entry;
}

bool LoadHandler::UsesProxyCredentials(AuthEntry* entry)
{
    (void)entry;
    return true;
}

bool LoadHandler::UsesCredentials(AuthEntry* entry)
{
    (void)entry;
    return true;
}
