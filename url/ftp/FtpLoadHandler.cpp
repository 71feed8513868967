// url/ftp/FtpLoadHandler.cpp
// The load handler of ftp addresses: files passed through, listings written as directory pages.
#include "url/ftp/FtpLoadHandler.h"

#include "comm/ftp/FtpErrors.h"
#include "comm/ftp/FtpRequest.h"
#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "url/auth/AuthEntry.h"
#include "url/auth/AuthRequest.h"
#include "url/auth/Authenticator.h"
#include "url/ftp/FtpListing.h"
#include "url/loading/FileLoadHandler.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/TextToHtml.h"
#include "url/names/UrlScheme.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <QCoreApplication>

#include <cctype>
#include <ctime>
#include <string>

namespace {

// Runs one FTP load between a URL record and an FtpRequest. Load builds the request from the
// record's address and login, and the request reports back through SetProgressInformation and
// HandleCallback. DataStarts decides between two paths: file bytes pass through ReadData to the
// caller, while listing text gathers in m_listing and becomes an HTML page in RequestDone. A
// refused login can leave the request in place while the authenticator is asked, after which
// ApplyAuthentication sends it again or AuthenticationFailed ends the load. ReleaseRequest is the
// common way to let go of the request.
constexpr int kErrorBadAddress = 32871;
constexpr int kProgressDataStarts = 21;
constexpr int kContentTypeHtml = 0;
constexpr int kContentTypeUnknownType = 31;

// Size of the listing's text buffer, from the preference in kilobytes. With no registry, no
// preferences or a value of 0 or less it falls back to 16, giving 16 * 1024 = 16384 bytes.
size_t NetworkBufferBytes()
{
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    const int kilobytes = prefs ? prefs->GetNetworkBufferSize() : 0;
    return static_cast<size_t>(kilobytes > 0 ? kilobytes : 16) * 1024;
}

const char* ServerName(const UrlRecord* record)
{
    const ServerEntry* server = record->GetServer();
    return server && server->Name() ? server->Name() : "";
}

}  // namespace

FtpLoadHandler::FtpLoadHandler(UrlRecord* record, MessageHandler* handler) : LoadHandler(record, handler)
{
}

FtpLoadHandler::~FtpLoadHandler()
{
    // While queued, the authenticator holds a pointer to this handler, so it must forget it before
    // the handler is gone.
    if (UrlRegistry* registry = UrlRegistry::Current(); registry && m_queuedForAuthentication)
        registry->GetAuthenticator().Forget(this);
    ReleaseRequest();
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallbacks(this);
}

LoadHandler* FtpLoadHandler::Make(UrlRecord* record, MessageHandler* handler)
{
    // Gives null when memory runs out instead of throwing, so the caller has to check.
    return new (std::nothrow) FtpLoadHandler(record, handler);
}

void FtpLoadHandler::Post(uint16_t msg, quintptr par2)
{
    PostMessage(GetMessageHandler(), msg, GetId(), par2);
}

int FtpLoadHandler::Load()
{
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    ServerEntry* server = record->GetServer();
    if (!server || !server->Name() || !*server->Name()) {
        if (state)
            state->GetReceivers().BroadcastMessage(MSG_URL_LOADING_FAILED, Par(record), kErrorBadAddress, 4, 0);
        return 0;
    }
    const char* urlPath = record->GetPath();
    // The leading slash is dropped: "/pub/a.txt" is requested as "pub/a.txt", and "/" as an empty
    // path.
    std::string path = urlPath && *urlPath ? urlPath + 1 : "";

    // ";type=a", ";type=i" and ";type=d" choose ASCII, binary and a listing; nothing from
    // the ";" on goes to the server.
    int type = FTP_TYPE_BINARY;
    if (const size_t semicolon = path.find(';'); semicolon != std::string::npos) {
        std::string rest = path.substr(semicolon);
        path.resize(semicolon);
        for (char& c : rest)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // For ";type=a" the upper-cased rest is ";TYPE=A": the word is found at 1, the "=" at 5,
        // and the letter at 6 chooses ASCII. Any other letter, or a missing one, leaves the type
        // binary.
        const size_t word = rest.find("TYPE");
        const size_t equals = word == std::string::npos ? std::string::npos : rest.find('=', word);
        if (equals != std::string::npos && equals + 1 < rest.size()) {
            if (rest[equals + 1] == 'A')
                type = FTP_TYPE_ASCII;
            else if (rest[equals + 1] == 'D')
                type = FTP_TYPE_LISTING;
        }
    }

    std::string user = record->GetUserName() ? record->GetUserName() : "";
    SecretText password;
    if (const char* given = record->GetPassword())
        password.Assign(given);
    // Stays 0 unless the login comes from a stored entry; RequestFailed later uses this to tell
    // the authenticator whether stored credentials were the ones refused.
    uint32_t credentials = 0;
    const uint16_t port = record->GetPort();
    if (!user.empty() && !password.IsSet()) {
        // A user named without a password: the credentials stored for the server, if any.
        if (AuthEntry* entry = server->FindAuthEntry(nullptr, port ? port : 21, nullptr, URL_FTP, AUTH_FTP_LOGIN)) {
            user = entry->GetUserName();
            password = entry->GetAuthorization(AuthRequest());
            credentials = entry->GetId();
        }
    }
    // Must be read before user is moved into the request below.
    const bool named = !user.empty();
    m_request = new (std::nothrow)
        FtpRequest(GetMessageHandler(), server, port, std::move(path), std::move(user), std::move(password), type);
    if (!m_request)
        return 0;
    if (named) {
        // Loads with a login are not remembered.
        record->SetFlag(URL_FLAG_PRIVATE_B, true);
        m_request->SetCredentialId(credentials);
    }
    LoadHandler::SetProgressInformation(kProgressSecurityLevel, 0, 0);
    // From here the request reports to this handler, so both calls have to come before Load.
    m_request->SetCallbacks(this, this);
    m_request->SetUpperLayer(this);
    return m_request->Load();
}

void FtpLoadHandler::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    // Messages are matched by the request's id, so one that belongs to a request already released
    // is ignored.
    if (!m_request || par1 != m_request->GetId())
        return;
    DepthGuard guard(this);
    switch (msg) {
    case MSG_COMM_DATA_READY:
        ProcessReceivedData();
        break;
    case MSG_COMM_CLOSED:
        RequestDone();
        break;
    case MSG_COMM_ERROR:
        RequestFailed(static_cast<int>(par2));
        break;
    default:
        break;
    }
}

void FtpLoadHandler::SetProgressInformation(int code, quintptr par1, quintptr par2)
{
    // The request's own completion report is swallowed; ReportCompleted sends it through the base
    // class with the server's name when the handler itself is finished.
    if (code == kProgressRequestCompleted)
        return;
    if (code == kProgressDataStarts) {
        DataStarts(par1 != 0);
        return;
    }
    LoadHandler::SetProgressInformation(code, par1, par2);
}

// Settles the content type and announces the headers. The listing flag comes from the request's
// progress report, not from the address, so a path without ";type=d" can still turn out to be a
// directory.
void FtpLoadHandler::DataStarts(bool listing)
{
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    if (!state)
        return;
    if (listing) {
        state->SetContentType(kContentTypeHtml);
        state->SetMimeTypeText("text/html");
        m_listing = std::make_unique<FtpListing>(NetworkBufferBytes(), std::time(nullptr));
    } else {
        m_listing.reset();
        state->SetExpectedLength(m_request ? m_request->Size() : 0);
        state->SetContentType(UrlLoadState::ContentTypeFromMime(nullptr, nullptr, record->GetPath()));
    }
    if (state->GetContentType() != kContentTypeUnknownType) {
        // The first number tells receivers whether the record had no visited time yet (1) or had
        // one (0), so it must be read before the flag is set on the next line.
        state->GetReceivers().BroadcastMessage(MSG_HEADER_LOADED, Par(record), record->VisitedTime() ? 0 : 1, 6, 0);
        record->SetVisitedTime(true);
    }
    // Opens the gate in ReadData: until this is set, file bytes are left in the request.
    state->SetHeadersAnnounced(true);
}

// Returns the number of file bytes put in the buffer. For a listing it returns 0 and never touches
// the buffer, which is why RequestDone may pass null.
size_t FtpLoadHandler::ReadData(char* buffer, size_t size)
{
    if (!m_request)
        return 0;
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (!state)
        return 0;
    if (m_listing) {
        // The listing is collected here and written as a page at its end.
        char piece[16384];
        size_t got = 0;
        // Drains the request until it has nothing more to give; lines cut between two pieces are
        // joined again by the listing.
        while ((got = m_request->ReadData(piece, sizeof piece)) > 0)
            m_listing->Take(piece, got);
        return 0;
    }
    if (!state->GetHeadersAnnounced()) {
        // No byte is stored before the start of the data has been handled.
        PostDelayedMessage(GetMessageHandler(), MSG_COMM_DATA_READY, GetId(), 0, 100);
        return 0;
    }
    const size_t count = m_request->ReadData(buffer, size);
    if (count) {
        const std::string total = std::to_string(m_request->Size());
        LoadHandler::SetProgressInformation(kProgressReceiveBytes, static_cast<quintptr>(count), Par(total.c_str()));
    }
    return count;
}

void FtpLoadHandler::WriteListingPage()
{
    UrlRecord* record = GetRecord();
    if (!record->EnsureLoadState())
        return;
    UrlLoadState* state = record->GetLoadState();
    std::string page;
    // The name without the password is used, since it becomes visible text in the page.
    FileLoadHandler::WriteListingHead(page, record->Name(URL_NAME_NO_PASSWORD));
    if (m_request) {
        // The server's text is outside text: it is escaped inside the PRE block.
        const std::string message = m_request->TakeMessage();
        if (!message.empty()) {
            page += EscapeHtmlText(message);
            page += "\n<HR>\n";
        }
    }
    const char* path = record->GetPath();
    const bool root = !path || !*path || std::string_view(path) == "/";
    if (!root || record->GetFlag(URL_FLAG_PRIVATE_B)) {
        // The parent link below is written through the record and not added to page, so the head
        // and server message must go out first to keep their place above it.
        state->WriteDocumentData(page.data(), page.size());
        page.clear();
        char line[512];
        const std::string parent = QCoreApplication::translate("url2", "Up to Parent Directory").toStdString();
        record->WriteFormatted(line, sizeof line, "<A href=\"..\">%s</A>\r\n", parent.c_str());
    }
    size_t next = 0;
    FileLoadHandler::WriteListingEntries(page, m_listing->Entries(), &next);
    FileLoadHandler::WriteListingFoot(page);
    state->WriteDocumentData(page.data(), page.size());
}

void FtpLoadHandler::ReportCompleted()
{
    LoadHandler::SetProgressInformation(kProgressRequestCompleted, 0, Par(ServerName(GetRecord())));
}

void FtpLoadHandler::RequestDone()
{
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (m_listing && state) {
        // Collects text that arrived since the last data message, before the page is built from
        // the entries.
        ReadData(nullptr, 0);
        WriteListingPage();
        m_listing.reset();
    }
    ReleaseRequest();
    ReportCompleted();
    Post(MSG_COMM_CLOSED, 0);
}

// Either hands a login refusal to the authenticator or ends the load as failed. Inline loads do
// not ask. mayAsk is false when the authenticator itself has given up, as the same code would
// otherwise queue the handler again without end.
void FtpLoadHandler::RequestFailed(int code, bool mayAsk)
{
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (!state)
        return;
    if (mayAsk && !state->GetInline() && (code == kFtpErrorLoginRefused || code == kFtpErrorPasswordNeeded)) {
        if (UrlRegistry* registry = UrlRegistry::Current()) {
            // The request stays; new credentials send it again.
            m_queuedForAuthentication = true;
            m_authenticationCode = code;
            registry->GetAuthenticator().QueueAuthentication(this, m_request && m_request->CredentialId() != 0);
            return;
        }
    }
    ReportCompleted();
    ReleaseRequest();
    m_listing.reset();
    GetRecord()->SetLoadStatus(URL_LOAD_FAILED);
    Post(MSG_COMM_ERROR, static_cast<quintptr>(code));
}

void FtpLoadHandler::ReleaseRequest()
{
    FtpRequest* request = m_request;
    if (!request)
        return;
    // Cleared before anything is called on the request, so a call that comes back into this
    // handler finds no request and cannot release it twice.
    m_request = nullptr;
    if (MessageHandler* handler = GetMessageHandler()) {
        handler->RemoveCallbacksForId(this, request->GetId());
        handler->RemoveCallbacks(request);
    }
    request->SetUpperLayer(nullptr);
    // A request that cannot be deleted now is stopped and told to end instead; its callbacks and
    // upper layer are already detached, so it no longer reports here.
    if (request->SafeToDelete()) {
        delete request;
    } else {
        request->Stop();
        request->EndComm();
    }
}

void FtpLoadHandler::StopLoading(bool dequeue)
{
    if (!m_request)
        return;
    if (dequeue)
        m_request->ConnectionClosed();
    else
        m_request->Stop();
}

void FtpLoadHandler::ApplyAuthentication(AuthEntry* entry)
{
    m_queuedForAuthentication = false;
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (!entry || !m_request || !state)
        return;
    m_request->SetCredentials(entry->GetUserName(), entry->GetAuthorization(AuthRequest()));
    m_request->SetCredentialId(entry->GetId());
    // The second attempt announces its own headers, so ReadData holds file bytes back again until
    // DataStarts runs anew.
    state->SetHeadersAnnounced(false);
    m_request->SetUpperLayer(this);
    m_request->Load();
}

bool FtpLoadHandler::UsesCredentials(AuthEntry* entry)
{
    // The cast selects the const overload; without it this function would call itself forever.
    return UsesCredentials(static_cast<const AuthEntry*>(entry));
}

bool FtpLoadHandler::UsesCredentials(const AuthEntry* entry)
{
    // With no entry or no request the answer is yes; otherwise the ids must match, and a typed-in
    // login has id 0.
    return !entry || !m_request || m_request->CredentialId() == entry->GetId();
}

bool FtpLoadHandler::UsesProxyCredentials(const AuthEntry*)
{
    return true;
}

void FtpLoadHandler::AuthenticationFailed(int code)
{
    m_queuedForAuthentication = false;
    // Cancelled (or no way to ask): the refusal that led here ends the load.
    (void)code;
    // Repeats the code saved when the question was queued, or a refused login if none was saved.
    RequestFailed(m_authenticationCode ? m_authenticationCode : kFtpErrorLoginRefused, false);
}
