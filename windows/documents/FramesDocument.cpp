// windows/documents/FramesDocument.cpp
// The document made for every shown address: reads the address's data into its parse tree.
#include "windows/documents/FramesDocument.h"

#include "core/messages/MessageNumbers.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <QtGlobal>

namespace {

quintptr IdOf(const Url& url)
{
    return reinterpret_cast<quintptr>(url.GetRep()->GetRep(true));
}

}  // namespace

FramesDocument::FramesDocument(DocumentManager* manager, const Url& url, int width, int height, int frameId)
    : Document(manager, url, width, height, frameId),
      m_logicalDocument(true)
{
}

FramesDocument::~FramesDocument()
{
    DropReader();
}

void FramesDocument::DropReader()
{
    m_reader.reset();
}

DocumentManager* FramesDocument::GetFrameDocManager(int frameId)
{
    // Without frames only the document's own view answers.
    return frameId == GetFrameId() ? GetDocManager() : nullptr;
}

void FramesDocument::Restart(const Url& url)
{
    DropReader();
    m_logicalDocument = LogicalDocumentRef(true);
    m_bytesParsed = 0;
    m_parsed = false;
    m_stopped = false;
    SetURL(url);
    StartReading();
}

const char* FramesDocument::GetTitle()
{
    const char* title = m_logicalDocument->GetTitle();
    return title ? title : "";
}

void FramesDocument::StartReading()
{
    if (m_parsed || m_reader)
        return;
    PassDataOn();
}

void FramesDocument::PassDataOn()
{
    if (m_parsed)
        return;
    UrlRecord* record = GetURL().GetRep()->GetRep(true);
    if (!m_reader) {
        UrlLoadState* state = record->GetLoadState();
        if (!state)
            return;
        UrlDataReader* reader = state->CreateDataReader(GetMessageHandler(), true);
        if (!reader)
            return;
        m_reader.reset(reader);
        if (m_logicalDocument.IsEmpty()) {
            m_logicalDocument = LogicalDocumentRef(false);
            m_logicalDocument->SetAddress(GetURL());
        }
    }
    const int status = record->GetLoadStatus(false);
    for (;;) {
        bool more = false;
        const size_t length = m_reader->ReadData(more);
        const bool ended = !more && status != URL_LOADING;
        if (length == 0 && !ended)
            return;
        const size_t unused = m_logicalDocument->LoadData(GetURL(), m_reader->GetBuffer(), length, !ended,
                                                          ended && (m_stopped || status == URL_LOAD_STOPPED));
        const size_t used = unused <= length ? length - unused : length;
        m_reader->ConsumeData(used);
        m_bytesParsed += used;
        if (ended) {
            m_parsed = true;
            DropReader();
            return;
        }
        // The tree keeps a cut piece for the next call: wait for more data.
        if (used == 0)
            return;
    }
}

void FramesDocument::StopLoading(bool)
{
    UrlRecord* record = GetURL().GetRep();
    if (record->GetLoadStatus(true) == URL_LOADING)
        record->StopLoading(GetMessageHandler());
    m_stopped = true;
    PassDataOn();
}

void FramesDocument::HandleMessage(uint16_t msg, quintptr par1, quintptr)
{
    if (msg == MSG_URL_DATA_LOADED && par1 == IdOf(GetURL()))
        PassDataOn();
}

int FramesDocument::Format(int, int, int, int)
{
    return 10;
}

int FramesDocument::IsFormatted()
{
    return m_parsed ? 1 : 0;
}

bool FramesDocument::NeedsLoading(bool check)
{
    if (Document::NeedsLoading(check))
        return true;
    // Every record of the redirect chain must be loaded as well.
    UrlRecord* record = GetURL().GetRep();
    for (int steps = 0; steps < 20 && record->IsRedirect(); ++steps) {
        const Url* next = record->GetMovedToUrl(false);
        if (!next || next->IsEmpty() || next->GetRep() == record)
            break;
        record = next->GetRep();
        const int status = record->GetLoadStatus(false);
        if (status == URL_NOT_LOADED || status == URL_LOADING || status == URL_LOAD_STOPPED ||
            status == URL_LOAD_FAILED)
            return true;
        if (check && GetCheckExpiry() && record->IsExpired(false))
            return true;
    }
    return false;
}

int FramesDocument::PurgeContent()
{
    if (m_switchDepth > 0 || IsInUse())
        return 0;
    return 1;
}

int FramesDocument::FindFrameByName(const char*)
{
    return -1;
}

void FramesDocument::FindTargetFrame(const char** targetName, int* frameId)
{
    int ignored = -1;
    if (!frameId)
        frameId = &ignored;
    *frameId = -1;
    const char* name = targetName ? *targetName : nullptr;
    if (!name || !*name) {
        *frameId = GetFrameId();
        return;
    }
    // The reserved names are compared without regard to case.
    if (qstricmp(name, "_self") == 0) {
        *frameId = GetFrameId();
    } else if (qstricmp(name, "_parent") == 0) {
        Document* parent = GetParentDocument();
        *frameId = parent ? parent->GetFrameId() : -1;
    } else if (qstricmp(name, "_top") == 0) {
        *frameId = -1;
    } else if (qstricmp(name, "_blank") == 0) {
        *frameId = -2;
    } else {
        int found = FindFrameByName(name);
        Document* top = GetTopDocument();
        if (found < 0 && top && top != this && top->GetKind() == kFramesDocument)
            found = static_cast<FramesDocument*>(top)->FindFrameByName(name);
        if (found < 0)
            return;  // left for the window list, as a window name
        *frameId = found;
    }
    *targetName = nullptr;
}
