// tools/documents/ToolDocumentHost.cpp
// The document the tools feed with scripts: the least script host, error lines on standard error and a stand-in for inline loads.
#include "tools/documents/ToolDocumentHost.h"

#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "dom/basic/BasicScriptEnvironment.h"
#include "url/loading/FileLoadHandler.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/ServerEntry.h"
#include "url/names/UrlParts.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlRecord.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

// The script environment is made before the document learns of its host, so a document that asks
// for it finds it from the first call. Without scripts it stays null.
ToolDocumentHost::ToolDocumentHost(LogicalDocument& document, const Url& address, bool scripts, bool sheets)
    : m_document(document),
      m_address(address),
      m_addressName(address.GetRep() ? address.GetRep()->Name(URL_NAME_MASKED) : ""),
      m_sheets(sheets)
{
    if (scripts) {
        m_environment = std::make_unique<BasicScriptEnvironment>(BasicScriptEnvironment::WriterFor(document.GetData()));
        m_environment->SetErrorReporter([](const std::string& text) {
            // Standard output is flushed first so that error lines keep their place among the
            // tool's output when both go to the same file.
            std::fflush(stdout);
            std::fprintf(stderr, "script error: %s\n", text.c_str());
        });
        m_environment->SetStopReporter([this]() {
            std::fflush(stdout);
            std::fprintf(stderr, "script stopped: %s\n", m_addressName.c_str());
        });
    }
    // The destructor installs null here, whoever is installed by then, so the tools keep one host
    // at a time.
    MessageBoxHost::Install(this);
    document.SetHost(this);
}

ToolDocumentHost::~ToolDocumentHost()
{
    // The document's scripts end before the environment that made them goes.
    m_document.GetData()->ClearScripts();
    m_document.SetHost(nullptr);
    MessageBoxHost::Install(nullptr);
    // Loads still running report to this host's message handler, a member that goes away with it,
    // so they are stopped first. The list holds no null records because StartLoad refuses those.
    for (Url& url : m_loads) {
        if (url.GetRep()->GetLoadStatus(false) == URL_LOADING)
            url.GetRep()->StopLoading(&m_handler);
    }
}

ScriptEnvironment* ToolDocumentHost::GetScriptEnvironment()
{
    return m_environment.get();
}

bool ToolDocumentHost::RunScriptErrorDialog(QWidget*, const QString& message, const QString& source)
{
    std::fflush(stdout);
    std::fprintf(stderr, "script error: %s %s\n", message.toLatin1().constData(), source.toLatin1().constData());
    return false;
}

// Does not ask whether sheets are wanted and does not join the list of sheet loads, so
// ProcessEvents hands nothing over for it.
bool ToolDocumentHost::LoadInline(const Url& url, HtmlElement*, int)
{
    return StartLoad(url);
}

bool ToolDocumentHost::LoadInlineURL(const Url& url)
{
    if (!m_sheets || !StartLoad(url))
        return false;
    // Only a load still running needs a later hand-over. A file: address has been read to its end,
    // or has failed, by the time StartLoad returns.
    if (url.GetRep()->GetLoadStatus(true) == URL_LOADING)
        m_sheetLoads.push_back(url);
    return true;
}

// A file: address is read completely before this returns, any other is only started. A record that
// is already loading is refused, so no second load starts on it.
bool ToolDocumentHost::StartLoad(const Url& url)
{
    UrlRecord* record = url.GetRep();
    if (!record || record->GetLoadStatus(false) == URL_LOADING)
        return false;
    if (record->GetType() != URL_FILE) {
        m_loads.push_back(url);
        return record->Load(&m_handler, m_address, true) == 1;
    }
    if (!record->EnsureLoadState())
        return false;
    const ServerEntry* server = record->GetServer();
    std::string path = FileLoadHandler::LocalPath(server ? server->Name() : nullptr, record->GetPath());
    // As the file loader does: a sheet named with a query ("s.css?v=2") is the file before it.
    struct stat info;
    if (!FileLoadHandler::FindLocalFile(path, &info))
        path.clear();
    // A file that was not found has an empty path here, which fails to open just as an unreadable
    // one does. Both end as a failed load, yet return true because the request was dealt with.
    std::ifstream in(path, std::ios::binary);
    UrlLoadState* state = record->GetLoadState();
    if (!in) {
        record->SetLoadStatus(URL_LOAD_FAILED);
        return true;
    }
    std::ostringstream data;
    data << in.rdbuf();
    const std::string bytes = data.str();
    state->WriteDocumentData(bytes.data(), bytes.size());
    state->WriteDocumentDataFinished();
    return true;
}

bool ToolDocumentHost::IsLoadingInlines()
{
    // An arrived sheet still counts until ProcessEvents has handed it over, so a caller waiting on
    // this must keep calling ProcessEvents.
    if (!m_sheetLoads.empty())
        return true;
    for (Url& url : m_loads) {
        if (url.GetRep()->GetLoadStatus(true) == URL_LOADING)
            return true;
    }
    return false;
}

void ToolDocumentHost::ProcessEvents()
{
    // Waits for no events and works through them for at most about 10 ms, so the caller's deadline
    // is checked often.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents();
    LogicalDocumentData* data = m_document.GetData();
    // A sheet handed to the document may import others, whose loads join the list meanwhile:
    // the walk goes over the loads taken out before it, and the new ones wait for the next.
    std::vector<Url> loads;
    loads.swap(m_sheetLoads);
    std::vector<Url> running;
    for (const Url& url : loads) {
        UrlRecord* record = url.GetRep();
        if (record->GetLoadStatus(true) == URL_LOADING) {
            running.push_back(url);
            continue;
        }
        // Several links may wait for the same address, so the search repeats until none is left.
        // Getting the same link again means that the hand-over did not settle it, and going on
        // would loop forever.
        while (HtmlElement* link = data->GetStyleLinkByUrlId(record)) {
            data->LoadLinkedStyleSheet(link);
            if (data->GetStyleLinkByUrlId(record) == link)
                break;
        }
    }
    // Loads still running go back in front of those that joined during the walk, which keeps the
    // order in which they were asked for.
    m_sheetLoads.insert(m_sheetLoads.begin(), running.begin(), running.end());
}
