// windows/manager/DocumentManager.cpp
// Loads and keeps the documents of one view (a window or a frame): load messages, viewers, history.
#include "windows/manager/DocumentManager.h"

#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/viewers/ContentType.h"
#include "core/viewers/ViewerList.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/PageDevice.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlParts.h"
#include "url/names/UrlScheme.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/MailInformation.h"
#include "url/registry/UrlAnchor.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/registry/UrlServices.h"
#include "windows/documents/Document.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocHistoryEntry.h"
#include "windows/seams/CertificateInstaller.h"
#include "windows/seams/ImageCacheServices.h"
#include "windows/seams/WindowListServices.h"
#include "windows/window/Window.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Text ids of the boxes the manager shows.
constexpr int kUnknownSchemeText = 20003;
constexpr int kNoTelnetProgramText = 20048;
constexpr int kNoTelnetAddressText = 20049;
constexpr int kCannotShowText = 20074;
constexpr int kNoProxyText = 20076;
constexpr int kMailFormText = 20108;
constexpr int kInsecureFormText = 20111;
constexpr int kNoTn3270ProgramText = 20121;
constexpr int kNoTn3270AddressText = 20122;
constexpr int kNoScriptDocumentText = 21452;
constexpr int kLocalFileRefusedText = 33067;
constexpr int kNotLoadableText = 32832;

// Load errors with a meaning of their own.
constexpr int kOfflineMissing = 32871;
// HandleLoadingFailed answers this one by resetting the shown document's form instead of reporting
// an error.
constexpr int kResetContent = 33049;
// This and the next one end a load without any report to the user.
constexpr int kNoContent = 33044;
constexpr int kNoContentOther = 33366;

constexpr int kOnUnload = 17;
// SetViewerProgram cuts a longer text to this many bytes.
constexpr size_t kMaxProgram = 255;
constexpr int kMaxServerText = 200;

// The id is the address of the record at the end of the redirect chain, so a handle to the first
// address of a chain and one to its last have the same id. The callers rule out an empty Url
// first.
quintptr IdOf(const Url& url)
{
    return reinterpret_cast<quintptr>(url.GetRep()->GetRep(true));
}

Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

// Form data is looked for in three places: the query of a record marked as a form result, the body
// of an HTTP request and the body of a mail. OpenURL uses the answer to ask before a mailto form
// and to warn before a form goes out over plain HTTP.
bool CarriesFormData(UrlRecord* record)
{
    // A submitted GET form is marked as a form result and carries its data in the query.
    if (record->GetFlag(URL_FLAG_PRIVATE_A)) {
        const char* name = record->Name(URL_NAME_FULL);
        if (name && std::strchr(name, '?'))
            return true;
    }
    // A marked record without a "?" also comes here, since its data may be in a request body.
    const UrlLoadState* state = record->GetLoadState();
    if (!state)
        return false;
    if (const HttpInformation* http = state->FindHttpInfo())
        if (http->body)
            return true;
    if (const MailInformation* mail = state->FindMailInfo())
        if (mail->body)
            return true;
    return false;
}

bool IsCertificateType(int type)
{
    return type == ContentUserCertificate || type == ContentCaCertificate || type == ContentPem;
}

// Types that a document of its own shows.
bool IsDisplayable(int type)
{
    switch (type) {
    case ContentHtml:
    case ContentXml:
    case ContentWml:
    case ContentWbmp:
    case ContentTlf:
    case ContentText:
    case ContentCss:
    case ContentAvi:
    case 18:
    case ContentCrypto:
    case ContentUserCertificate:
    case ContentCaCertificate:
    case ContentPem:
    case ContentMime:
    case 14:
    case 15:
    case 16:
        return true;
    default:
        return IsImageContentType(type);
    }
}

// Types whose content may replace the shown document in place.
bool IsReplaceable(int type)
{
    // ContentWbmp, ContentMime and the certificate types, which IsDisplayable names, are not in
    // this list; they pass only if IsImageContentType takes them.
    switch (type) {
    case ContentHtml:
    case ContentXml:
    case ContentWml:
    case ContentTlf:
    case ContentText:
    case ContentCss:
    case ContentAvi:
    case 18:
    case ContentCrypto:
    case 14:
    case 15:
    case 16:
        return true;
    default:
        return IsImageContentType(type);
    }
}

// A host and port for a terminal program: letters, digits, ".", "-" and ":" only, and no
// leading "-", so that the text can never pass for an option or more than one argument.
bool IsSafeServerText(const char* text)
{
    // An empty text is refused as well. "host:23" passes, "-l" fails here, and "host -l" fails
    // below at its blank.
    if (!*text || *text == '-')
        return false;
    for (const char* p = text; *p; ++p) {
        // isalnum is undefined for negative values, which a plain char above 127 can be.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':')
            return false;
    }
    return true;
}

}  // namespace

DocumentManager::DocumentManager(Window* window, FrameElement* frame, Document* parentDocument)
    : m_window(window),
      m_frame(frame),
      m_parentDocument(parentDocument)
{
}

DocumentManager::~DocumentManager()
{
    // ClearHistory still stops loads and calls the window, so the window, when there is one, must
    // outlive its manager.
    ClearHistory();
}

int DocumentManager::GetFrameId() const
{
    // A manager without a frame is the top level.
    return m_frame ? m_frame->GetNumber() : -1;
}

// Only a frame's manager gets a parent widget, the viewport of the window's view. The top level
// gets null, as does a frame whose window has no device or view yet.
QWidget* DocumentManager::GetViewParent() const
{
    OutputDevice* device = m_frame && m_window ? m_window->GetOutputDevice() : nullptr;
    QAbstractScrollArea* view = device ? device->GetViewWidget() : nullptr;
    return view ? view->viewport() : nullptr;
}

DocHistoryEntry* DocumentManager::FirstEntry() const
{
    return static_cast<DocHistoryEntry*>(m_history.First());
}

// While the window is in print preview the print copy stands in for the page, so painting, mouse
// and scrolling reach the copy. Code that must have the page itself calls GetCurrentEntryDoc.
Document* DocumentManager::GetCurrentDoc() const
{
    if (m_printDocument && m_window && m_window->IsPrintPreview())
        return m_printDocument.get();
    return GetCurrentEntryDoc();
}

Document* DocumentManager::GetCurrentEntryDoc() const
{
    return m_current ? m_current->GetDocument() : nullptr;
}

// A null text is kept as an empty program, which HandleHeaderLoaded treats like none and answers
// by asking the user.
void DocumentManager::SetViewerProgram(const char* text)
{
    if (!m_viewerProgram)
        m_viewerProgram = std::make_unique<std::string>();
    *m_viewerProgram = text ? std::string(text).substr(0, kMaxProgram) : std::string();
}

bool DocumentManager::IsCurrent(quintptr urlId) const
{
    return !m_currentUrl.IsEmpty() && urlId == IdOf(m_currentUrl);
}

// The handlers send messages about any address but the current one here, so that the shown
// document can deal with them. Without a document they are dropped.
void DocumentManager::PassToDocument(uint16_t msg, quintptr par1, quintptr par2)
{
    if (Document* document = GetCurrentDoc())
        document->HandleMessage(msg, par1, par2);
}

void DocumentManager::SetWindowState(int state)
{
    if (m_window)
        m_window->SetState(state);
}

void DocumentManager::LeavePrintPreview()
{
    // The window's modes go off with the copy, so that it shows the page again.
    if (m_window && GetFrameId() < 0 && (m_window->IsPrintPreview() || m_window->IsPrinting()))
        m_window->LeavePrintModes();
    if (m_printDocument)
        SetPrintMode(false, GetFrameId());
}

void DocumentManager::RepaintLinksEverywhere(const Url& url)
{
    WindowListServices::Installed()->RepaintVisitedLinks(url);
    if (Document* document = GetCurrentDoc())
        document->RepaintVisitedLinks(url);
}

// ---------------------------------------------------------------------------------------
// Opening addresses

void DocumentManager::OpenURL(const Url& urlIn, const Url& referrer, bool checkExpiry, bool reload, int framesFlag,
                              int loadFlags, bool createAtOnce)
{
    // The caller's handle may be one of ours that changes below.
    const Url url(urlIn);
    const Url from(referrer);
    // Leaving the preview can run a postponed refresh, which calls OpenURL itself. It comes before
    // any state of this load is set, so that this address wins.
    LeavePrintPreview();
    m_framesFlag = framesFlag;
    if (!m_window || url.IsEmpty())
        return;
    UrlRecord* record = url.GetRep();
    MessageHandler* handler = m_window->GetMessageHandler();
    Prefs* prefs = CurrentPrefs();
    UrlRegistry* registry = UrlRegistry::Current();
    const int type = record->GetType();
    const bool formData = CarriesFormData(record);
    // A proxied scheme takes the load branch whatever its type, which is how gopher and WAIS
    // addresses get loaded at all.
    const bool proxied = registry && registry->UseProxy(type);
    bool handled = false;

    if (type == URL_HTTP || type == URL_HTTPS || type == URL_FTP || type == URL_FILE || type == URL_NEWS ||
        type == URL_INTERNAL || proxied || (type == URL_MAILTO && formData)) {
        handled = true;
        if (type == URL_MAILTO) {
            MessageBoxService* boxes = MessageBoxService::Instance();
            // Without a box service the answer counts as Cancel. Every answer ends in the return
            // below, so a mailto address is never loaded here.
            const int answer = boxes ? boxes->YesNoCancelBox(m_window, kMailFormText, nullptr, nullptr)
                                     : MessageBoxService::ResultCancel;
            if (answer == MessageBoxService::ResultYes && prefs)
                record->SetMailFrom(prefs->GetMailAddress());
            // No mail is sent from here: a Yes must not look like a sent form.
            if (answer == MessageBoxService::ResultYes && boxes) {
                const QByteArray text =
                    QCoreApplication::translate("DocumentManager", "The form was not sent: Tirel does not send mail.")
                        .toLatin1();
                boxes->MessageBox(m_window, 0, 0, 0, text.constData(), nullptr);
            }
            return;
        }
        // A page from the network never opens local files or the program's own pages.
        if (IsLocalUrlType(type) && !from.IsEmpty() && IsNetworkUrlType(from.GetRep()->GetType())) {
            m_window->ShowURLError(type == URL_FILE ? kLocalFileRefusedText : kNotLoadableText, url);
            return;
        }
        if (type == URL_HTTP && formData && prefs && prefs->GetWarnInsecureForm()) {
            MessageBoxService* boxes = MessageBoxService::Instance();
            // A form that nobody can be asked about is not sent.
            if (!boxes || boxes->OkCancelBox(m_window, kInsecureFormText, nullptr) != MessageBoxService::ResultOk)
                return;
        }
        // This is a local copy of the status. Changing it below steers the choice of branch and
        // leaves the record itself alone.
        int status = record->GetLoadStatus(true);
        // A 204 or 205 answer leaves the record loaded with nothing to show: ask again.
        if (status == URL_LOADED) {
            const int http = record->GetRep(true)->GetHttpStatus();
            if (http == 204 || http == 205)
                status = URL_NOT_LOADED;
        }
        SetWindowState(0);
        m_reloading = reload;
        m_pendingUrl = Url();
        // HandleHeaderLoaded drops a message unless its address is the current one and the state
        // is kWaitingHeader, so both are set before the load is started or a message posted.
        m_currentUrl = url;
        m_currentReferrer = from;
        m_loadState = kWaitingHeader;
        m_window->ShowURLInStatus(url);
        m_window->StartProgress(true);
        if (!m_frame)
            m_window->SetOpenedFromDownloadPage(!from.IsEmpty() &&
                                                std::strcmp(from.GetRep()->Name(URL_NAME_FULL), "tirel:download") == 0);
        // An address opened from the download page skips the load and the reload branch and is
        // shown from its record as it is.
        const bool fromDownloadPage = m_window->GetOpenedFromDownloadPage();
        const bool offline = prefs && prefs->GetOfflineMode();
        const bool newContext = loadFlags & 1;
        if (!fromDownloadPage &&
            (status == URL_LOADING || status == 7 || status == URL_NOT_LOADED || status == URL_LOAD_STOPPED ||
             status == URL_LOAD_FAILED || status == 0)) {
            if (record->IsImage())
                ImageCacheServices::Installed()->ResetImage(url);
            record->Load(handler, from, false, false, newContext, false);
        } else if (!fromDownloadPage && status == URL_LOADED && (type == URL_FILE || !offline) &&
                   (reload || (checkExpiry && record->IsExpired(false)))) {
            if (record->IsImage())
                ImageCacheServices::Installed()->ResetImage(url);
            // Decides how Reload is asked. A forced reload is fresh; an ordinary reload of the
            // very page shown, unless that is a frameset, is not. Otherwise it depends on whether
            // the record has a load state and was loaded with the same user agent.
            bool fresh = !record->GetLoadState() || record->UserAgentUnchanged();
            if (m_forcedReload) {
                fresh = true;
            } else if (m_reloading) {
                Document* shown = GetCurrentDoc();
                if (shown && shown->GetURL().GetRep() == record && !shown->IsFrameset())
                    fresh = false;
            }
            // The third and fourth arguments exclude each other: a plain reload of the shown page
            // passes false and true, a forced one true and false.
            record->Reload(handler, from, fresh, !fresh && m_reloading, false, false, false, newContext, false);
        } else {
            // The stored copy is shown as it is.
            UrlLoadState* state = record->GetLoadState();
            // The record may have been loaded as part of another page. It is now opened on its
            // own, and DisplayLoadedURL reads this mark.
            if (state)
                state->SetInline(false);
            record->SetVisited(true);
            if (UrlAnchor* anchor = url.GetAnchor())
                anchor->SetVisited(true);
            SetWindowState(1);
            // A stored copy causes no load message, so one is posted with its id and the usual
            // path through HandleHeaderLoaded shows it and ends the load.
            PostMessage(handler, MSG_HEADER_LOADED, IdOf(url), 0);
            // The level is in the low four bits, so 0x23 gives 3. A record without a load state is
            // reported as 10 with no text.
            m_window->SetFrameSecurityState(GetFrameId(), state ? (state->GetSecurityLevel() & 0x0F) : 10, 0,
                                            state ? state->GetSecurityText() : nullptr);
        }
    } else if (type == URL_JAVASCRIPT && prefs && prefs->GetScripting()) {
        // A script address needs a frames document to run in. With scripting off this branch is
        // not taken, and the address ends as one of an unknown scheme.
        Document* shown = GetCurrentDoc();
        if (!shown || shown->GetKind() != kFramesDocument) {
            m_window->ShowInfoBox(kNoScriptDocumentText);
            return;
        }
        handled = true;
        record->EnsureLoadState();
        // The script runs in the shown document (a document.write goes into it).
        static_cast<FramesDocument*>(shown)->AddScriptTarget(url);
        SetWindowState(0);
        m_window->StartProgress(true);
        m_forcedReload = false;
        m_reloading = reload;
        m_loadState = kWaitingHeader;
        m_pendingUrl = Url();
        m_currentUrl = url;
        m_currentReferrer = Url();
        record->Load(handler, Url(), false);
    } else if (type == URL_TELNET || type == URL_TN3270) {
        handled = true;
        const bool telnet = type == URL_TELNET;
        char server[kMaxServerText + 1] = "";
        // The two failures have boxes of their own: one for an address that is missing or refused,
        // one for a program that is not set or does not start.
        if (!record->GetServerPortName(server, sizeof server, true) || !IsSafeServerText(server)) {
            m_window->ShowInfoBox(telnet ? kNoTelnetAddressText : kNoTn3270AddressText);
        } else {
            const char* program = prefs ? (telnet ? prefs->GetTelnetApp() : prefs->GetTN3270App()) : nullptr;
            if (!program || !*program || !m_window->StartExternalProgram(program, server))
                m_window->ShowInfoBox(telnet ? kNoTelnetProgramText : kNoTn3270ProgramText);
        }
    } else if (type == URL_MAILTO || type == URL_NEWSPOST) {
        // Mail is not sent from here; a news post has nothing to do.
        handled = true;
    } else if ((type == URL_GOPHER || type == URL_WAIS) && !proxied) {
        handled = true;
        m_window->ShowURLError(kNoProxyText, url);
    }
    // No error is shown when the document is made at once, since the address need not be loadable
    // for that.
    if (!handled && !createAtOnce)
        m_window->ShowURLError(kUnknownSchemeText, url);

    // Here the document is made without waiting for a header. m_createAtOnce lets HasContentToShow
    // pass although nothing has arrived, and a later header goes to ReplaceDocument, which keeps a
    // frames document and just gives it the address.
    if (createAtOnce) {
        m_createAtOnce = true;
        m_currentUrl = url;
        m_currentReferrer = from;
        m_window->ClearHistoryNumberAllocated();
        HandleLoadedURL(checkExpiry, false);
    }
}

// ---------------------------------------------------------------------------------------
// Load messages

void DocumentManager::HandleMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    // A handler can cause further messages while it is still changing documents and state. Those
    // wait and run in order of arrival once it has returned, so no handler runs inside another.
    if (m_busy) {
        m_queued.push_back({msg, par1, par2});
        return;
    }
    m_busy = true;
    Dispatch(msg, par1, par2);
    while (!m_queued.empty()) {
        // Copied before pop_front destroys it. Messages that come in during this Dispatch go to
        // the end of the same queue and are handled by this loop.
        const QueuedMessage next = m_queued.front();
        m_queued.pop_front();
        Dispatch(next.msg, next.par1, next.par2);
    }
    m_busy = false;
}

void DocumentManager::Dispatch(uint16_t msg, quintptr par1, quintptr par2)
{
    switch (msg) {
    case MSG_URL_DATA_LOADED:
        HandleDataLoaded(par1);
        break;
    case MSG_URL_LOADING_FAILED:
        HandleLoadingFailed(par1, static_cast<int>(par2));
        break;
    case MSG_URL_LOADING_FINISHED:
        // A finished load of another address belongs to something inside the shown document and
        // must not end this manager's own load.
        if (IsCurrent(par1))
            HandleLoadingFinished(par1);
        else
            PassToDocument(msg, par1, par2);
        break;
    case MSG_URL_ALREADY_LOADED:
        HandleAlreadyLoaded(par1);
        break;
    case MSG_HEADER_LOADED:
        HandleHeaderLoaded(par1, true);
        break;
    case MSG_MULTIPART_RELOAD:
        HandleMultipartReload(par1);
        break;
    default:
        break;
    }
}

void DocumentManager::HandleHeaderLoaded(quintptr urlId, bool flag)
{
    if (!IsCurrent(urlId)) {
        PassToDocument(MSG_HEADER_LOADED, urlId, flag);
        return;
    }
    // A second header message for the same load is dropped, or the page would be shown and entered
    // in the history twice.
    if (m_loadState != kWaitingHeader)
        return;
    UrlRecord* record = m_currentUrl.GetRep();
    // A redirected address: its chain's last record becomes the current one, with the
    // fragment that was asked for.
    if (UrlRecord* target = record->GetRep(true); target != record) {
        // Links to the address that was asked for are repainted before the handle changes; the
        // call further down does the same for the final address.
        RepaintLinksEverywhere(m_currentUrl);
        // IdOf follows redirects, so urlId still counts as current after this change.
        m_currentUrl = Url(target, m_currentUrl.GetAnchorName());
        record = target;
    }
    // An answer with no content (204) or one that resets the forms (205) shows nothing: the
    // shown document stays, whatever the load layer makes of the answer's body.
    const int http = record->GetRep(true)->GetHttpStatus();
    if (http == 204 || http == 205) {
        if (record->GetLoadState())
            record->StopLoading(m_window->GetMessageHandler());
        // This ends the load under the message number of the status code and, at the top level,
        // sets m_currentUrl back to the page still shown.
        HandleLoadingFailed(urlId, UrlRegistry::StatusCodeMessage(http));
        return;
    }
    SetWindowState(1);
    record->SetVisited(true);
    if (UrlAnchor* anchor = m_currentUrl.GetAnchor())
        anchor->SetVisited(true);
    RepaintLinksEverywhere(m_currentUrl);

    // An action that was settled before the header came is kept. Otherwise the viewer list chooses
    // by type, name and presence of data.
    if (m_viewerAction == kViewerListDecides) {
        int action = ActionAsk;
        const char* program = nullptr;
        UrlRegistry* registry = UrlRegistry::Current();
        if (ViewerList* viewers = registry ? registry->GetViewers() : nullptr) {
            ViewerQuery query;
            query.contentType = record->GetContentType();
            query.mimeType = record->GetMimeType();
            query.name = record->Name(URL_NAME_FULL);
            query.hasData = record->DataPresent(true) > 0;
            program = viewers->GetViewer(query, &action);
        } else {
            // Without a viewer list, what a document can show is shown and the user is asked about
            // the rest.
            action = IsDisplayable(record->GetContentType()) ? ActionShow : ActionAsk;
        }
        m_viewerAction = action;
        if (action == ActionApplication)
            SetViewerProgram(program);
    }
    // Downloaded data is never run: a program file is handled as content for a plug-in.
    const int action = m_viewerAction == ActionRun ? ActionAskToo : m_viewerAction;
    switch (action) {
    case ActionSave:
        record->IncUsed(1);
        m_loadState = kAsked;
        m_window->SaveURLAs(m_currentUrl, true, false);
        break;
    case ActionShow:
    case ActionPlugin:
        DisplayLoadedURL(flag, action == ActionPlugin);
        // A stored copy gets no later message: the load ends here.
        if (m_loadState != kIdle && record->GetLoadStatus(true) != URL_LOADING && IsCurrent(urlId))
            HandleLoadingFinished(urlId);
        m_createAtOnce = false;
        return;
    case ActionApplication:
        // Keeps the record while its data goes to a program; HandleLoadingFinished gives this use
        // back once the program has started.
        record->IncUsed(1);
        // An application without a program name turns into a question to the user. The action
        // changes too, so that HandleLoadingFinished does not set the window to its finished state
        // while the question is open.
        if (!GetViewerProgram() || !*GetViewerProgram()) {
            m_loadState = kAsked;
            m_viewerAction = ActionAsk;
            m_window->AskUnknownType(m_currentUrl, GetFrameId());
            break;
        }
        m_loadState = kHandedOn;
        break;
    case ActionAskToo:
        m_loadState = kHandedOn;
        record->IncUsed(1);
        break;
    default:
        record->IncUsed(1);
        m_loadState = kAsked;
        m_viewerAction = ActionAsk;
        m_window->AskUnknownType(m_currentUrl, GetFrameId());
        break;
    }
    // Data that is already complete brings no further message, so the load ends here. The address
    // is tested again because the calls above may have led to another one being opened.
    if (IsCurrent(urlId) && m_currentUrl.GetRep()->GetLoadStatus(true) != URL_LOADING)
        HandleLoadingFinished(urlId);
    m_createAtOnce = false;
}

void DocumentManager::InstallCertificate()
{
    UrlRecord* record = m_currentUrl.GetRep();
    if (UrlLoadState* state = record->GetRep(true)->GetLoadState())
        state->DecodeStoredData();
    const char* path = record->GetFilePathName(true);
    // Certificates are taken only from a window's own page, never from a frame.
    if (!path || m_frame)
        return;
    const int type = record->GetContentType();
    // Any type but the user and PEM ones counts as an authority certificate, so callers must check
    // IsCertificateType first.
    const int kind = type == ContentUserCertificate ? CertificateInstaller::kUser
        : type == ContentPem                        ? CertificateInstaller::kPem
                                                    : CertificateInstaller::kAuthority;
    CertificateInstaller::Installed()->InstallCertificateFile(m_window, kind, path);
}

// Sorts content by type once its header is known. Sounds and certificates are dealt with without a
// document; the rest goes to HandleLoadedURL for a new history entry or to ReplaceDocument for a
// change in place.
void DocumentManager::DisplayLoadedURL(bool flag, bool throughPlugin)
{
    UrlRecord* record = m_currentUrl.GetRep();
    const int type = record->GetContentType();
    const UrlLoadState* state = record->GetRep(true)->GetLoadState();
    const bool inlineBusy = m_window->IsLoading() && state && state->GetInline();
    if ((type == ContentWav || type == ContentMidi) && !throughPlugin) {
        // A sound still loading leaves the state at kWaitingHeader, so its last data message
        // reaches HandleLoadingFinished through HandleDataLoaded.
        if (record->GetLoadStatus(true) != URL_LOADED || inlineBusy)
            return;
        if (UrlLoadState* s = record->GetRep(true)->GetLoadState())
            s->DecodeStoredData();
        SetWindowState(2);
        return;
    }
    if (IsCertificateType(type)) {
        if (record->GetLoadStatus(true) != URL_LOADED)
            return;
        InstallCertificate();
        if (!inlineBusy)
            SetWindowState(2);
        return;
    }
    if (type == ContentMime)
        return;
    // Content nobody knows is shown as text. The record's type is changed, not just a local copy,
    // because HandleLoadedURL and ReplaceDocument read it again and would refuse the old one.
    if ((type == ContentNoViewer || type == ContentUnknown) && !throughPlugin)
        record->SetContentType(ContentText);
    // From here on HandleDataLoaded passes arriving data to the document, so this is set before
    // one is made.
    m_loadState = kShowing;
    if (m_createAtOnce) {
        ReplaceDocument(throughPlugin);
        return;
    }
    Document* shown = GetCurrentDoc();
    // Opening the address of the shown frameset again without a reload adds no entry. The walk
    // goes back past entries that merely share a document to the nearest one that owns its own,
    // and that one is loaded anew.
    if (!m_reloading && shown && shown->IsFrameset() && shown->GetURL().GetRep() == record) {
        for (DocHistoryEntry* entry = m_current; entry; entry = entry->Prev()) {
            if (!entry->OwnsDocument())
                continue;
            m_current = entry;
            m_window->SetCurrentHistoryNumber(entry->GetNumber());
            ReplaceDocument(throughPlugin);
            return;
        }
    }
    // A reload changes the current entry in place; anything else, or a reload with nothing shown,
    // makes a new entry.
    if (!shown || !m_reloading)
        HandleLoadedURL(flag, throughPlugin);
    else
        ReplaceDocument(throughPlugin);
}

// Not a plain test: a status of 0 or an empty name also resets the load and shows an error. A load
// that failed, was stopped or has not begun just gives false, with the state left as it is.
bool DocumentManager::HasContentToShow()
{
    if (m_createAtOnce)
        return true;
    UrlRecord* record = m_currentUrl.GetRep();
    const int status = record->GetLoadStatus(true);
    if (status == 0 || !*record->Name(URL_NAME_FULL)) {
        ResetLoad();
        return false;
    }
    return status != URL_NOT_LOADED && status != URL_LOAD_STOPPED && status != URL_LOAD_FAILED;
}

void DocumentManager::StopCurrentLoad()
{
    if (m_currentUrl.IsEmpty() || !m_window)
        return;
    UrlRecord* record = m_currentUrl.GetRep();
    // Read before the stop, which changes the status.
    const bool imageLoading = record->IsImage() && record->GetLoadStatus(true) == URL_LOADING;
    if (record->GetLoadState())
        record->StopLoading(m_window->GetMessageHandler());
    // What has arrived of a stopped image is still decoded.
    if (imageLoading)
        ImageCacheServices::Installed()->DecodeArrived(m_currentUrl);
}

// The caller owns the result and hands it to a history entry. Without a device the document starts
// with size 0 by 0.
FramesDocument* DocumentManager::MakeFramesDocument(const Url& url)
{
    const int width = m_device ? m_device->GetRenderingViewWidth() : 0;
    const int height = m_device ? m_device->GetRenderingViewHeight() : 0;
    auto* document = new FramesDocument(this, url, width, height, GetFrameId());
    document->SetFramesFlag(m_framesFlag);
    // The page whose link or script loaded this one (none for a typed address).
    if (url.GetRep() == m_currentUrl.GetRep())
        document->SetReferrer(m_currentReferrer);
    return document;
}

// Adds a history entry for the current address and makes it the current one. The entry gets a new
// document, or shares the shown one when the address is just a fragment of it.
void DocumentManager::HandleLoadedURL(bool flag, bool throughPlugin)
{
    UrlRecord* record = m_currentUrl.GetRep();
    if (!HasContentToShow())
        return;
    const int type = record->GetContentType();
    if (!(m_createAtOnce || std::strcmp(record->Name(URL_NAME_FULL), "tirel:download") == 0 || throughPlugin ||
          IsDisplayable(type))) {
        ResetLoad();
        return;
    }
    // Held for the whole step: the record must not go while documents change hands.
    const Url url(m_currentUrl);
    record->IncUsed(1);
    const int width = m_device ? m_device->GetRenderingViewWidth() : 0;
    const int height = m_device ? m_device->GetRenderingViewHeight() : 0;
    // Read before NewHistoryNumber, so that the test below can tell whether a new number was
    // really given.
    const int oldNumber = m_window->GetHistoryCurrent();
    const int number = m_window->NewHistoryNumber();
    DocHistoryEntry* previous = m_current;

    Document* document = nullptr;
    bool shared = false;
    if (type == ContentCrypto) {
        document = new Document(this, url, width, height, -1);
    } else {
        Document* current = GetCurrentEntryDoc();
        // With a.html shown, opening a.html#b under a new number reuses the document and just
        // scrolls. The same number, another record, a script address or a missing fragment calls
        // for a new document.
        if (current && record->GetType() != URL_JAVASCRIPT && number != oldNumber &&
            current->GetURL().GetRep() == record && url.GetAnchorName()) {
            auto* frames = current->GetKind() == kFramesDocument ? static_cast<FramesDocument*>(current) : nullptr;
            // A WML page is left out and gets a new document even for a fragment of the one shown.
            const bool wml = frames && frames->GetLogicalDocument() && frames->GetLogicalDocument()->IsWml();
            if (!wml) {
                document = current;
                shared = true;
            }
        }
        if (!document)
            document = MakeFramesDocument(url);
        if (!shared)
            document->StartReading();
    }
    // Only an entry with a new document owns it. One that shares leaves ownership where it was, or
    // the document would be deleted twice.
    auto* entry = new DocHistoryEntry(url, document, number, !shared, nullptr);
    entry->AppendTo(&m_history);
    // Set before Format, so that GetCurrentDoc already gives the new document to whatever the
    // layout calls.
    m_current = entry;
    ++m_entryCount;
    // A new page's first reading position belongs to this entry.
    if (!shared)
        document->SetHistoryNumber(number);

    if (!shared) {
        if (Document* old = previous ? previous->GetDocument() : nullptr) {
            // The page being left is hidden and taken out of use before the new one is put into
            // use, as both show in the same view.
            if (old != document) {
                old->HideDocument();
                old->SetInUse(false);
            }
        }
        document->SetInUse(true);
        const int result = document->Format(0, 0, flag, 0);
        if (result == 12 || result == 13) {
            document->UpdateScrollbars();
            if (m_device) {
                m_device->BeforeRefresh();
                m_device->RefreshView();
            }
        }
        document->CheckLoaded();
        // Gives back the use taken at the top. The path for a shared document has its own matching
        // call, so each way out releases once.
        record->DecUsed(1, true);
        // The window may already have reached its finished state 2. When the layout is not
        // complete or inline content is still coming, it goes back to loading.
        if ((result == 11 || result == 13 || document->IsLoadingInlines()) && m_window->GetState() == 2) {
            m_window->StartProgress(true);
            m_window->SetState(1);
        }
        m_window->SetTitleFromDocument(url);
        return;
    }
    record->DecUsed(1, true);
    // A fragment needs no layout and no further data: the document moves to the anchor and the
    // load is over at once.
    document->GoToAnchor(url.GetAnchorName(), number);
    m_loadState = kIdle;
    if (!m_window->IsLoading())
        m_window->EndProgress();
}

// Puts the current address into the current history entry without adding one. A frames document is
// restarted in place; other documents are exchanged for a new one. Without a current entry nothing
// happens.
void DocumentManager::ReplaceDocument(bool throughPlugin)
{
    UrlRecord* record = m_currentUrl.GetRep();
    if (!HasContentToShow())
        return;
    const int type = record->GetContentType();
    if (!throughPlugin && !IsReplaceable(type)) {
        ResetLoad();
        return;
    }
    Document* document = GetCurrentEntryDoc();
    if (!document)
        return;
    // Drops the picture held for this address, which would otherwise be shown again in place of
    // the reloaded one.
    if (IsImageContentType(type))
        ImageCacheServices::Installed()->ResetImage(m_currentUrl);
    if (!throughPlugin && (type == ContentCrypto || document->GetKind() == kFramesDocument)) {
        if (!m_createAtOnce) {
            // DisplayLoadedURL may have stepped back to an older entry that owns the frameset. The
            // window's history position then follows to that entry's number.
            if (document->IsFrameset() && m_current->GetNumber() != m_window->GetHistoryCurrent()) {
                m_window->SetHistoryPos(m_current->GetNumber(), false);
                m_window->MarkHistoryRangeDirty();
            }
            document->Restart(m_currentUrl);
            document->SetInUse(false);
            document->SetInUse(true);
        } else {
            // The document was made before its data came and may have been written to, so it is
            // not restarted.
            document->SetURL(m_currentUrl);
        }
    } else {
        document = MakeFramesDocument(m_currentUrl);
        // SetDocument may delete the old document, so pointers to it must not be used after this
        // call.
        m_current->SetDocument(document);
        document->SetInUse(true);
    }
    document->StartReading();
    document->Format(0, 0, 1, 0);
}

// Gives up a load that cannot be shown: the flags of this load go back to their start values and
// the user gets an error. m_currentUrl stays, since the error names it.
void DocumentManager::ResetLoad()
{
    m_loadState = kIdle;
    m_forcedReload = false;
    m_reloading = false;
    m_viewerAction = kViewerListDecides;
    if (!m_window->IsLoading())
        m_window->EndProgress();
    m_window->ShowURLError(kCannotShowText, m_currentUrl);
    SetWindowState(2);
}

void DocumentManager::HandleDataLoaded(quintptr urlId)
{
    if (!IsCurrent(urlId)) {
        PassToDocument(MSG_URL_DATA_LOADED, urlId, 0);
        return;
    }
    // Read before the document gets the message, because handling it may change what is loading.
    const bool stillLoading = m_currentUrl.GetRep()->GetLoadStatus(true) == URL_LOADING;
    if (m_loadState == kIdle || m_loadState == kShowing) {
        const bool showing = m_loadState == kShowing;
        PassToDocument(MSG_URL_DATA_LOADED, urlId, 0);
        // The last data message is the end of the load: no other message says so.
        if (showing && !stillLoading && m_loadState == kShowing && IsCurrent(urlId))
            HandleLoadingFinished(urlId);
        return;
    }
    // Content that goes to a program, to a file or to a question has no document to feed, so only
    // the end of its data matters here.
    if (!stillLoading)
        HandleLoadingFinished(urlId);
}

// Gives nonzero when a program was started. On 0 HandleLoadingFinished asks the user what to do
// with the content.
int DocumentManager::StartExternal()
{
    const char* path = m_currentUrl.GetRep()->GetFilePathName(true);
    switch (m_viewerAction) {
    case ActionApplication:
        return m_window->StartExternalProgram(GetViewerProgram(), path ? path : "");
    default:
        // A plug-in takes nothing yet, and downloaded programs are never started.
        return 0;
    }
}

// Ends the current load according to the action chosen at its header: a program is started, or the
// title is set for a page. The flags are cleared for the next load, unless the user still has to
// be asked.
void DocumentManager::HandleLoadingFinished(quintptr)
{
    m_loadState = kIdle;
    m_createAtOnce = false;
    if (!m_window->IsLoading())
        m_window->EndProgress();
    bool setIdle = true;
    switch (m_viewerAction) {
    case ActionApplication:
    case ActionAskToo:
    case ActionRun:
        // The state returns to kAsked and the method leaves early, so that the chosen action and
        // the use of the record outlast the question.
        if (!StartExternal()) {
            m_loadState = kAsked;
            m_window->AskUnknownType(m_currentUrl, GetFrameId());
            return;
        }
        m_currentUrl.GetRep()->DecUsed(1, true);
        break;
    case ActionSave:
    case ActionPlugin:
        break;
    case ActionAsk:
        // The user has yet to answer, so the window is not set to its finished state.
        setIdle = false;
        break;
    default: {
        const int type = m_currentUrl.GetRep()->GetContentType();
        // Picks the types shown as pages by their numeric order: those below ContentWav, from
        // ContentAvi to ContentMultipart and above ContentPem. A new content type must be placed
        // with these ranges in mind.
        if (type < ContentWav || (type >= ContentAvi && type <= ContentMultipart) || type > ContentPem) {
            if (Document* document = GetCurrentDoc()) {
                document->UpdateScrollbars();
                const char* title = document->GetTitle();
                // The window keeps the title of its own page: a frame's page names only the frame.
                if (!m_frame) {
                    const char* shown = title && *title ? title : m_currentUrl.Name(URL_NAME_MASKED);
                    m_window->SetTitle(shown, false);
                    // The history item gets the document's own title, even when it is empty, while
                    // the window falls back to the address.
                    m_window->UpdateHistoryItem(title, m_currentUrl);
                }
            }
        } else if (IsCertificateType(type)) {
            InstallCertificate();
        }
        break;
    }
    }
    if (setIdle)
        SetWindowState(2);
    if (m_loadState == kIdle) {
        m_forcedReload = false;
        m_reloading = false;
        m_viewerAction = kViewerListDecides;
    }
}

void DocumentManager::HandleAlreadyLoaded(quintptr urlId)
{
    if (!IsCurrent(urlId)) {
        PassToDocument(MSG_URL_ALREADY_LOADED, urlId, 0);
        return;
    }
    // With nothing loading, the reload flags are left over from an earlier load and would send
    // this message down the wrong path below.
    if (!m_window->IsLoading()) {
        m_forcedReload = false;
        m_reloading = false;
        m_viewerAction = kViewerListDecides;
    }
    Document* document = GetCurrentDoc();
    if (!m_reloading) {
        HandleHeaderLoaded(urlId, true);
        // HandleHeaderLoaded usually ends the load of a stored copy itself, which leaves the state
        // idle; this catches the cases where it did not.
        if (m_loadState != kIdle)
            HandleLoadingFinished(urlId);
    } else if (document && document->IsFrameset()) {
        // A frameset is done only when its frames are, so it gets the message first and is then
        // asked.
        document->HandleMessage(MSG_URL_ALREADY_LOADED, urlId, 0);
        if (document->HasFinishedLoading(false))
            HandleLoadingFinished(urlId);
    } else if (document && document->GetURL().GetRep() == m_currentUrl.GetRep() && document->IsFormatted()) {
        // The page being reloaded is already laid out, so there is nothing to replace and only the
        // load is closed.
        HandleLoadingFinished(urlId);
    } else {
        HandleHeaderLoaded(urlId, true);
    }
}

void DocumentManager::HandleMultipartReload(quintptr urlId)
{
    if (!IsCurrent(urlId)) {
        PassToDocument(MSG_MULTIPART_RELOAD, urlId, 0);
        return;
    }
    // The next part of the answer comes with a header of its own, so the manager waits for one
    // again. The reload flag makes DisplayLoadedURL replace the document instead of adding a
    // history entry for each part.
    m_loadState = kWaitingHeader;
    m_forcedReload = false;
    m_reloading = true;
}

void DocumentManager::AskOffline()
{
    std::string name = m_currentUrl.Name(URL_NAME_MASKED);
    // Keeps the box narrow: a name of 101 characters becomes its first 90 and three dots, 93 in
    // all.
    if (name.size() > 100)
        name = name.substr(0, 90) + "...";
    const QString text = QCoreApplication::translate("win_man",
                                                     "You are  currently running in offline mode and Tirel could not "
                                                     "locate:\n\n\"%1\"\n\nDo you want to switch to online mode?")
                             .arg(QString::fromLatin1(name.c_str()));
    const QByteArray body = text.toLatin1();
    MessageBoxService* boxes = MessageBoxService::Instance();
    const int answer = boxes ? boxes->MessageBox(m_window, kOfflineMissing, 0, 0x2034, body.constData(), nullptr)
                             : MessageBoxService::ResultNo;
    if (answer != MessageBoxService::ResultYes)
        return;
    // Offline mode goes off before the address is opened, or the new load would fail in the same
    // way.
    if (Prefs* prefs = CurrentPrefs())
        prefs->SetNumber(PrefKey::OfflineMode, 0);
    m_window->OpenUrlText(m_currentUrl.GetNameWithAnchor(URL_NAME_FULL), false, false);
}

void DocumentManager::HandleLoadingFailed(quintptr urlId, int errorId)
{
    m_viewerAction = kViewerListDecides;
    if (!IsCurrent(urlId)) {
        PassToDocument(MSG_URL_LOADING_FAILED, urlId, static_cast<quintptr>(errorId));
        return;
    }
    // A copy, because m_currentUrl is set back to the shown page below while the offline question
    // still needs the failed address.
    const Url failed(m_currentUrl);
    bool askOffline = false;
    if (errorId == kResetContent) {
        if (Document* document = GetCurrentDoc())
            document->ResetForm(nullptr);
    } else if (!m_forcedReload && errorId != kNoContentOther && errorId != kNoContent) {
        const Prefs* prefs = CurrentPrefs();
        if (errorId == kOfflineMissing && prefs && prefs->GetOfflineMode())
            askOffline = true;
        else
            m_window->ReportLoadError(errorId, failed);
    }
    // While showing, the document has begun to take the data and has to be stopped as well.
    // Otherwise only the manager's own state needs ending.
    if (m_loadState == kShowing) {
        StopLoading(true);
    } else {
        m_loadState = kIdle;
        m_createAtOnce = false;
        if (!m_window->IsLoading())
            m_window->EndProgress();
        m_reloading = false;
        // The window's manager goes back to the address of the page still shown, or to none. A
        // frame keeps the failed address.
        if (!m_frame) {
            Document* document = GetCurrentDoc();
            m_currentUrl = document ? document->GetURL() : Url();
        }
        m_forcedReload = false;
        SetWindowState(2);
    }
    if (askOffline) {
        // The question comes once the failed load has ended; Yes opens the address again.
        const Url keep(m_currentUrl);
        // AskOffline reads m_currentUrl, so the failed address is put there for the question. It
        // is taken back if no new load has begun: after a No the address is unchanged and the
        // state idle, while a Yes that opens it leaves the state waiting.
        m_currentUrl = failed;
        AskOffline();
        if (m_currentUrl == failed && m_loadState == kIdle)
            m_currentUrl = keep;
    }
}

// Does nothing while a print copy exists. The keep flag is handed on to the document.
void DocumentManager::StopLoading(bool keep)
{
    if (m_printDocument)
        return;
    m_loadState = kIdle;
    m_forcedReload = false;
    m_reloading = false;
    m_createAtOnce = false;
    m_viewerAction = kViewerListDecides;
    // Works on m_currentUrl, so it must run before that is set to the shown document's address
    // below.
    StopCurrentLoad();
    Document* document = GetCurrentDoc();
    if (document)
        document->StopLoading(keep);
    m_currentUrl = document ? document->GetURL() : Url();
    if (m_window && !m_window->IsLoading())
        m_window->EndProgress();
}

void DocumentManager::Reload(bool checkExpiry, bool forced)
{
    LeavePrintPreview();
    Document* document = GetCurrentDoc();
    if (!document)
        return;
    // Set before OpenURL, which reads it to choose the kind of reload. The preview has been left
    // by now, so the document found is the page and not its print copy.
    m_forcedReload = forced;
    m_reloading = true;
    const Url url(document->GetURL());
    OpenURL(url, Url(), checkExpiry, true, 0, 1, false);
}

void DocumentManager::PerformRefresh(quintptr urlId)
{
    if (m_printDocument) {
        // Postponed until SetPrintMode drops the copy. Only the latest id is kept.
        m_pendingRefresh = urlId;
        return;
    }
    Document* document = GetCurrentDoc();
    if (!document)
        return;
    const Url url = document->GetRefreshURL(urlId);
    if (url.IsEmpty())
        return;
    // Pages that keep refreshing stop after so many refreshes without the user.
    if (m_refreshChain >= kMaxRefreshChain)
        return;
    ++m_refreshChain;
    m_forcedReload = false;
    m_reloading = true;
    url.GetRep()->SetHttpMethod(0);
    StopLoading(false);
    OpenURL(url, Url(), true, true, 0, 0, false);
}

void DocumentManager::SetPendingURL(const Url& url, bool reload)
{
    m_pendingUrl = url;
    m_pendingReload = reload;
}

void DocumentManager::OpenPendingURL(quintptr urlId)
{
    // The id tells which pending address is meant; a message about one replaced or dropped
    // meanwhile is ignored.
    if (m_pendingUrl.IsEmpty() || IdOf(m_pendingUrl) != urlId)
        return;
    StopLoading(true);
    const Url url(m_pendingUrl);
    const bool reload = m_pendingReload;
    m_pendingUrl = Url();
    // A new page gets its own history number, while a reload stays on the present one.
    if (!reload)
        m_window->ClearHistoryNumberAllocated();
    // Taken after StopLoading, which has set m_currentUrl to the page shown, so that page becomes
    // the referrer.
    const Url referrer(m_currentUrl);
    OpenURL(url, referrer, false, reload, 0, 0, false);
}

void DocumentManager::HandleWriteClosed(quintptr urlId)
{
    if (!IsCurrent(urlId))
        return;
    Document* document = GetCurrentDoc();
    if (document && document->GetKind() == kFramesDocument)
        static_cast<FramesDocument*>(document)->FinishWrite();
}

void DocumentManager::LoadFinishedStep()
{
    if (m_frame || !m_window)
        return;
    Document* document = GetCurrentDoc();
    if (document) {
        const char* title = document->GetTitle();
        // During print preview the current document is the copy, and the entry's title is then
        // left alone. An empty title is stored as "", since null would mean that none is kept.
        if (m_current && m_current->GetDocument() == document)
            m_current->SetTitle(title ? title : "");
        const Url& url = document->GetURL();
        m_window->SetTitle(title && *title ? title : url.Name(URL_NAME_MASKED), false);
        m_window->UpdateHistoryItem(title, url);
    }
    PostMessage(m_window->GetMessageHandler(), MSG_UPDATE_STATUS, 0, 0);
}

// A manager without a document counts as finished, so an empty frame does not hold up its window.
bool DocumentManager::IsLoadFinished()
{
    if (m_loadState != kIdle)
        return false;
    Document* document = GetCurrentDoc();
    return document ? document->HasFinishedLoading(true) : true;
}

// ---------------------------------------------------------------------------------------
// History

void DocumentManager::GoToHistoryNumber(int number)
{
    LeavePrintPreview();
    DocHistoryEntry* previous = m_current;
    // Finds the last entry whose number is not above the one asked for. With entries 2, 5 and 9,
    // number 7 goes to entry 5, whose document is told the 7 as a position of its own. If all
    // entries are higher, nothing changes.
    for (auto* entry = static_cast<DocHistoryEntry*>(m_history.Last()); entry; entry = entry->Prev()) {
        if (entry->GetNumber() > number)
            continue;
        m_current = entry;
        if (Document* document = entry->GetDocument())
            document->SetHistoryNumber(number);
        // A move within one entry is finished by SetHistoryNumber; the view changes documents only
        // for a different entry.
        if (entry != previous)
            SwitchToEntry(previous);
        return;
    }
}

// Expects m_current to be the new entry already. It ends the old page, puts the new one into the
// view and lays it out again only if something has changed since it was last shown.
void DocumentManager::SwitchToEntry(DocHistoryEntry* previous)
{
    Document* old = previous ? previous->GetDocument() : nullptr;
    StopCurrentLoad();
    if (old && !m_currentUrl.IsEmpty() && old->GetURL().GetRep() == m_currentUrl.GetRep())
        old->StopLoading(true);
    m_loadState = kIdle;
    if (old) {
        // The page gets its unload event while it is still shown and in use.
        old->SendWindowEvent(kOnUnload);
        old->HideDocument();
        old->SetInUse(false);
    }
    Document* document = m_current ? m_current->GetDocument() : nullptr;
    if (!document)
        return;
    if (document->GetKind() == kPlainDocument) {
        document->RefreshView(true);
        return;
    }
    // Without a device the document's own size is taken, so sizeChanged is then false.
    const int renderWidth = m_device ? m_device->GetRenderingViewWidth() : document->GetWidth();
    const int renderHeight = m_device ? m_device->GetRenderingViewHeight() : document->GetHeight();
    const bool sizeChanged = document->GetWidth() != renderWidth || document->GetHeight() != renderHeight;
    m_window->StartProgress(true);
    SetWindowState(0);
    // A frame shows its new page in its own view.
    if (m_frame)
        m_frame->SetInUse(true);
    else
        document->SetInUse(true);
    // A frame's new page: every frame of the window reports again, since the window shows
    // the least secure of them.
    Document* top = m_frame ? m_window->GetCurrentDoc() : nullptr;
    (top ? top : document)->UpdateSecurityState();
    m_currentUrl = m_current->GetUrl();
    const char* title = m_current->GetTitle();
    if (!m_frame)
        m_window->SetTitle(title && *title ? title : m_currentUrl.Name(URL_NAME_MASKED), false);

    // The content has to be loaded again before it can be laid out. The window's top manager does
    // this, so that a frame is reloaded along with its page.
    if (!document->IsFormatted() && document->NeedsLoading(true)) {
        if (sizeChanged)
            document->SetSize(renderWidth, renderHeight, false, true);
        document->RefreshView(true);
        if (DocumentManager* top = m_window->GetDocManager0())
            top->Reload(true, false);
        return;
    }
    document->StartReading();
    if (sizeChanged)
        document->SetSize(renderWidth, renderHeight, false, true);
    const bool showImages = m_window->GetShowImages();
    const bool imagesChanged = document->SetShowImages(showImages) != 0;
    bool formatted = false;
    // When SetShowImages reports a change, no Format is asked for here. Otherwise the page is laid
    // out for inline images to show, a new size, a missing layout or a changed document mode, and
    // failing all these is just repainted.
    if (!imagesChanged) {
        if ((showImages && document->HasInlineURL(false)) || sizeChanged || !document->IsFormatted() ||
            document->DocumentModeChanged()) {
            document->Format(1, 0, 1, 0);
            formatted = true;
        } else {
            m_loadState = kIdle;
            if (m_device)
                m_device->RefreshView();
        }
    }
    // A page without height is refreshed explicitly, so that the old page does not stay in view.
    if ((formatted || imagesChanged) && document->GetContentHeight() == 0 && m_device)
        m_device->RefreshView();
    if (!m_window->IsLoading()) {
        m_window->EndProgress();
        PostMessage(m_window->GetMessageHandler(), MSG_UPDATE_STATUS, 0, 0);
    } else {
        SetWindowState(1);
        m_window->ShowURLInStatus(m_currentUrl);
    }
}

// Entries are in increasing order, so the walk from the end stops at the first lower number. Going
// backwards also removes later entries that share a document before the earlier one that owns and
// deletes it.
void DocumentManager::DropEntriesFrom(int number)
{
    auto* entry = static_cast<DocHistoryEntry*>(m_history.Last());
    while (entry && entry->GetNumber() >= number) {
        DocHistoryEntry* before = entry->Prev();
        // The current entry must not point to freed memory; the manager has no current document
        // until another entry is chosen.
        if (entry == m_current)
            m_current = nullptr;
        entry->Unlink();
        delete entry;
        --m_entryCount;
        entry = before;
    }
    // The last entry left may have given numbers to positions or frames inside its document, and
    // those from this number on go too.
    if (auto* last = static_cast<DocHistoryEntry*>(m_history.Last()))
        if (Document* document = last->GetDocument())
            document->RemoveHistoryFrom(number);
}

void DocumentManager::CompactHistoryNumbers(int delta, int* lowest, int* highest)
{
    for (DocHistoryEntry* entry = FirstEntry(); entry; entry = entry->Next()) {
        const int number = entry->GetNumber();
        // Closes gaps while walking upwards. With delta 0 and *highest 0, entries 1, 2 and 5
        // become 1, 2 and 3: 5 is above 2 + 1, so it moves by 5 - 2 - 1 = 2. The walk must run
        // from the first entry, since each step uses the highest number so far.
        const int shift = number > *highest + 1 ? number - *highest + delta - 1 : delta;
        entry->SetNumber(number - shift);
        if (entry->GetNumber() < *lowest)
            *lowest = entry->GetNumber();
        if (entry->GetNumber() > *highest)
            *highest = entry->GetNumber();
        // The document moves its own numbers by the same shift and may raise *highest before the
        // next entry is looked at.
        if (Document* document = entry->GetDocument())
            document->CompactHistoryNumbers(shift, lowest, highest);
    }
}

// Adds an entry without loading it or making it current. Entries go to the end, so callers must
// add them in increasing numbers. Null is returned for an address without a status or name.
Document* DocumentManager::AddHistoryEntry(const Url& url, bool frames, int number, const char* title)
{
    UrlRecord* record = url.GetRep();
    if (!record->GetLoadStatus(false) || !*record->Name(URL_NAME_FULL))
        return nullptr;
    const int width = m_device ? m_device->GetRenderingViewWidth() : 0;
    const int height = m_device ? m_device->GetRenderingViewHeight() : 0;
    Document* document = frames ? new FramesDocument(this, url, width, height, GetFrameId())
                                : new Document(this, url, width, height, GetFrameId());
    auto* entry = new DocHistoryEntry(url, document, number, true, title);
    entry->AppendTo(&m_history);
    ++m_entryCount;
    if (m_window && number == m_window->GetHistoryCurrent())
        m_window->SetTitleFromDocument(url);
    return document;
}

void DocumentManager::ClearHistory()
{
    LeavePrintPreview();
    StopLoading(false);
    // Cleared before the deletions, so that GetCurrentDoc gives null and not a document on its way
    // out.
    m_current = nullptr;
    while (auto* entry = static_cast<DocHistoryEntry*>(m_history.Last())) {
        // Removing an entry at either end of the window's number range makes that range out of
        // date.
        if (m_window &&
            (entry->GetNumber() >= m_window->GetHistoryMaximum() ||
             entry->GetNumber() <= m_window->GetHistoryMinimum()))
            m_window->MarkHistoryRangeDirty();
        entry->Unlink();
        delete entry;
        --m_entryCount;
    }
    m_viewerProgram.reset();
}

// ---------------------------------------------------------------------------------------
// The view

void DocumentManager::SetImageMode(bool show)
{
    LeavePrintPreview();
    if (Document* document = GetCurrentEntryDoc())
        document->SetShowImages(show);
}

void DocumentManager::ApplyDocumentMode()
{
    LeavePrintPreview();
    if (Document* document = GetCurrentEntryDoc())
        document->Format(0, 0, 0, 0);
}

void DocumentManager::UpdateDocumentSize(int width, int height, bool repaint)
{
    Document* document = GetCurrentDoc();
    if (!document)
        return;
    if (repaint)
        document->RepaintAll();
    const bool printing = IsPrinting();
    document->SetSize(width, height, !printing, printing);
    if (printing)
        document->UpdateScrollbars();
}

void DocumentManager::UpdateViewSize()
{
    if (m_device)
        m_device->UpdateSize();
}

int DocumentManager::GetWindowScale() const
{
    return m_window ? m_window->GetScale() : 100;
}

void DocumentManager::UpdateDocumentSize()
{
    // A frame's document takes its size from the frameset, never from a paint of its view.
    if (m_window && !m_frame)
        m_window->UpdateDocumentSize();
}

void DocumentManager::DisplayDocument(int left, int top, int right, int bottom)
{
    if (Document* document = GetCurrentDoc())
        document->Display(left, top, right, bottom);
}

const HtmlElement* DocumentManager::GetHoverElement() const
{
    Document* document = GetCurrentDoc();
    HtmlDocument* html = document ? document->GetHtmlDocument() : nullptr;
    return html ? html->GetHoverElement() : nullptr;
}

void DocumentManager::ScrollDocument(int x, int y)
{
    if (Document* document = GetCurrentDoc()) {
        document->SetXScroll(x, false, false);
        document->SetYScroll(y, false, false);
    }
}

void DocumentManager::MouseDown(int x, int y, bool shift, bool control)
{
    // A click shows that a user is present, so the count of automatic refreshes starts again.
    m_refreshChain = 0;
    // A click in a frame makes it the active frame of the window's frameset.
    if (Document* top = m_frame && m_window ? m_window->GetCurrentDoc() : nullptr)
        top->SetActiveFrame(m_frame);
    if (Document* document = GetCurrentDoc())
        document->MouseDown(x, y, shift, control);
}

void DocumentManager::MouseUp(int x, int y, bool shift, bool control)
{
    if (Document* document = GetCurrentDoc())
        document->MouseUp(x, y, shift, control);
}

void DocumentManager::MouseMove(int x, int y, bool shift, bool control)
{
    if (Document* document = GetCurrentDoc())
        document->MouseMove(x, y, shift, control);
}

std::string DocumentManager::GetSelectedText() const
{
    Document* document = SearchDocument();
    const int length = document ? document->GetSelectedTextLength() : 0;
    if (length <= 0)
        return std::string();
    // One byte more than the length, for the NUL; the resize below cuts the string to what was
    // really written.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    if (!document->GetSelectedText(text.data(), length + 1))
        return std::string();
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Selecting and searching work on one page, so a frameset is replaced by the document of its
// active frame. Null means that no frame is active.
Document* DocumentManager::SearchDocument() const
{
    Document* document = GetCurrentDoc();
    if (document && document->IsFrameset()) {
        DocumentManager* active = document->GetActiveDocManager();
        return active && active != this ? active->GetCurrentDoc() : nullptr;
    }
    return document;
}

void DocumentManager::SelectAll()
{
    if (Document* document = SearchDocument())
        document->SelectAll();
}

bool DocumentManager::Find(const char* text, int length, bool forward, bool matchCase, bool wholeWords, bool again,
                           int* match)
{
    Document* document = SearchDocument();
    if (!document || !text || length <= 0)
        return false;
    // FindText gives document coordinates while the selection takes view coordinates, so the
    // scroll position is subtracted: a match at 500 with the view scrolled by 400 starts at 100.
    const int scrollX = document->GetXScroll();
    const int scrollY = document->GetYScroll();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!document->FindText(text, length, forward, matchCase, wholeWords, again, &x0, &y0, &x1, &y1)) {
        document->ClearSelection();
        return false;
    }
    document->StartSelection(x0 - scrollX, y0 - scrollY);
    document->ExtendSelection(x1 - scrollX, y1 - scrollY);
    const int width = document->GetWidth();
    const int height = document->GetHeight();
    // Scrolls only when the match sticks out of the view, and then centres it: a match from 900 to
    // 1000 in a width of 600 gives (1900 - 600) / 2 = 650, which puts its middle, 950, halfway
    // across.
    if (x0 < scrollX || scrollX + width < x1)
        document->SetXScroll((x0 + x1 - width) / 2, true, false);
    if (y0 < scrollY || scrollY + height < y1)
        document->SetYScroll((y0 + y1 - height) / 2, true, false);
    // The caller's array must hold four values, the corners in document coordinates. It is left
    // untouched when nothing is found.
    if (match) {
        match[0] = x0;
        match[1] = y0;
        match[2] = x1;
        match[3] = y1;
    }
    return true;
}

void DocumentManager::SetScale(int percent)
{
    if (m_device)
        m_device->SetZoom(percent);
    // The frames of a shown frameset zoom with the window.
    Document* document = GetCurrentEntryDoc();
    if (FrameElement* frames = document && document->GetKind() == kFramesDocument
            ? static_cast<FramesDocument*>(document)->GetFrameTree()
            : nullptr)
        frames->SetScale(percent);
    // So do a page's inline frames, those that show nothing included.
    else if (HtmlDocument* html = document ? document->GetHtmlDocument() : nullptr; html && html->GetInlineFrames())
        html->GetInlineFrames()->SetScale(percent);
    // Comes last, so that the size is worked out with the new zoom in place.
    UpdateViewSize();
}

void DocumentManager::AnimateImages(quintptr image, int frame)
{
    // The sheets of a print copy stay still.
    if (IsPrinting())
        return;
    if (Document* document = GetCurrentDoc())
        document->AnimateImage(image, frame);
}

void DocumentManager::SaveAsText(const char* fileName)
{
    if (IsPrinting())
        return;
    if (Document* document = GetCurrentDoc())
        document->SaveAsText(fileName);
}

bool DocumentManager::SetPrintMode(bool on, int, Document* source)
{
    if (on) {
        if (m_printDocument)
            return true;
        // Only a frames document laid out to its end makes a print copy, on the print job's
        // device laid out in pages of its size.
        Document* document = source ? source : GetCurrentEntryDoc();
        PageDevice* device = m_window ? m_window->GetPrintDevice() : nullptr;
        if (!document || !device || document->GetKind() != kFramesDocument || !document->IsComplete())
            return false;
        // The copy is held locally until its set-up has worked. On failure it is freed and the
        // manager is unchanged.
        auto copy = std::make_unique<FramesDocument>(this, document->GetURL(), device->GetRenderingViewWidth(),
                                                     device->GetRenderingViewHeight(), GetFrameId());
        if (!copy->SetupPrintCopy(device, document, device->GetRenderingViewWidth(), device->GetRenderingViewHeight(),
                                  false))
            return false;
        m_printDevice = device;
        m_printDocument = std::move(copy);
        m_printDocument->SetXScroll(0, false, false);
        m_printDocument->SetYScroll(0, false, false);
        // A frame of a copied frameset paints through the top copy, which owns the view.
        if (m_frame)
            return true;
        // The frames of the page shown keep their documents; their views give way to the copy.
        if (FrameElement* frames = SourceFrameTree())
            frames->ShowViews(false, true);
        else if (HtmlDocument* html = SourceHtmlDocument())
            html->ShowInlineFrameViews(false);
        // The page's widgets would stay over the sheets; its next paint shows them again.
        if (HtmlDocument* html = document->GetHtmlDocument())
            html->HideFormWidgets();
        m_printDocument->UpdateScrollbars();
        if (m_device)
            m_device->RefreshView();
        return true;
    }
    // Noted before the reset, so that views are restored only if there was a copy to replace them.
    const bool had = m_printDocument != nullptr;
    // The copy goes first, so that GetCurrentDoc below gives the page whose scroll bars are to
    // come back.
    m_printDocument.reset();
    m_printDevice = nullptr;
    if (had && !m_frame) {
        // The page shows again as it was.
        if (FrameElement* frames = SourceFrameTree())
            frames->ShowViews(true, false);
        else if (HtmlDocument* html = SourceHtmlDocument())
            html->ShowInlineFrameViews(true);
        if (Document* document = GetCurrentDoc())
            document->UpdateScrollbars();
        if (m_device)
            m_device->RefreshView();
    }
    if (m_pendingRefresh) {
        const quintptr refresh = m_pendingRefresh;
        // Cleared before the call, since PerformRefresh leads through OpenURL back to
        // LeavePrintPreview. The copy is already gone, so the refresh is not postponed again.
        m_pendingRefresh = 0;
        PerformRefresh(refresh);
    }
    return true;
}

// Uses the entry's document, as GetCurrentDoc can give the print copy while SetPrintMode is
// switching the views of the page itself.
FrameElement* DocumentManager::SourceFrameTree() const
{
    Document* document = GetCurrentEntryDoc();
    return document && document->GetKind() == kFramesDocument ? static_cast<FramesDocument*>(document)->GetFrameTree()
                                                              : nullptr;
}

HtmlDocument* DocumentManager::SourceHtmlDocument() const
{
    Document* document = GetCurrentEntryDoc();
    return document && document->GetKind() == kFramesDocument
        ? static_cast<FramesDocument*>(document)->GetHtmlDocument()
        : nullptr;
}

bool DocumentManager::IsPrintPreview() const
{
    return m_window && m_window->IsPrintPreview();
}

bool DocumentManager::GetPreviewPageSize(int* width, int* height) const
{
    // Without a print device the two outputs are left as they were.
    if (!m_printDevice)
        return false;
    *width = m_printDevice->GetRenderingViewWidth();
    *height = m_printDevice->GetRenderingViewHeight();
    return true;
}
