// comm/ftp/FtpConnection.cpp
// An FTP control connection: login, the directory walk, transfer set-up and the replies that drive them.
#include "comm/ftp/FtpConnection.h"

#include "comm/ftp/FtpErrors.h"
#include "comm/ftp/FtpDataConnection.h"
#include "comm/ftp/FtpRequest.h"
#include "comm/ftp/FtpServerQueue.h"
#include "comm/sockets/SocketComm.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRegistry.h"

#include <cstdio>
#include <cstring>

namespace {

// Drives an FTP control connection as a state machine: m_state tells which command awaits its
// answer, HandleState turns a reply into the next state, and SendNextCommand sends the command of
// that state. A request's path is walked segment by segment, then TYPE, MODE, SIZE and PASV follow
// as needed, up to LIST or RETR. File data comes over a separate data connection, and a transfer
// completes only when that connection has ended and the server's final reply is in, in either
// order. NextRequest then takes the next request from the queue, stays idle or quits. Errors go to
// the attached request, so they are posted before DropRequest detaches it.
constexpr int kProgressDataStarts = 21;
constexpr int kProgressStatusText = 29;

const Prefs* CurrentPrefs()
{
    // Null when there is no current registry, so callers test the result before reading a
    // preference.
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

bool OneOf(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (code == c)
            return true;
    return false;
}

// Disposes of a layer either way: one that may not be deleted at this moment is told to end
// through EndComm instead. The caller must treat the pointer as gone afterwards.
void ReleaseLayer(CommLayer* layer)
{
    if (layer->SafeToDelete())
        delete layer;
    else
        layer->EndComm();
}

}  // namespace

FtpConnection::FtpConnection(MessageHandler* handler, CommLayer* socket, FtpServerQueue* queue)
    : ProtocolLayer(handler, nullptr, socket),
      m_queue(queue)
{
    if (socket)
        socket->SetCallbacks(this, this);
}

FtpConnection::~FtpConnection()
{
    // The request is detached and marked done, but no error is posted to it; Close is the way out
    // that reports one.
    if (m_request)
        DropRequest();
    ReleaseDataConnection();
}

bool FtpConnection::IsIdle() const
{
    return !m_request && m_loggedIn && IsUsable() && m_state != FTP_STATE_USER && m_state != FTP_STATE_PASS;
}

// ---- requests ----

bool FtpConnection::StartRequest(FtpRequest* request, bool reuse)
{
    if (m_request || !request || !IsUsable())
        return false;
    m_request = request;
    request->SetConnection(this);
    request->SetDone(false);
    SetUpperLayer(request);
    m_walkPath = request->Path();
    ResetWalk(0);
    m_transferReported = false;
    m_finalReply = false;
    m_dataEnded = false;
    m_transferRunning = false;
    // ControlGone reads these two together: a reused connection that closes before a single reply
    // hands its request back instead of failing it.
    m_reused = reuse;
    m_repliesForRequest = 0;
    if (!reuse)
        return true;  // the greeting comes first

    const Prefs* prefs = CurrentPrefs();
    const bool absolute = prefs && prefs->GetUseAbsoluteFTPPath();
    // The leading slash is cut to compare with the path. In directory "/pub", the path "pub" is
    // listed at once, "pub/a.txt" is walked from offset 4, and "publish/x" starts over at the root
    // because no slash follows the match. A current directory of "/" becomes empty and counts as
    // none.
    const std::string_view dir = !m_currentDir.empty() && m_currentDir[0] == '/'
        ? std::string_view(m_currentDir).substr(1)
        : std::string_view(m_currentDir);
    const bool inDir = !dir.empty() && m_walkPath.compare(0, dir.size(), dir) == 0;
    int next = FTP_STATE_NONE;
    if (dir.empty()) {
        if (absolute)
            next = FTP_STATE_CWD_ROOT;
        else if (NextSegment())
            next = SizeOrCwd();
        else
            next = NextTransferSetup(FTP_STATE_PASV);
    } else if (inDir && (m_walkPath.size() == dir.size() || m_walkPath.substr(dir.size()) == "/")) {
        // The directory the connection is in: it is listed.
        m_walkStarted = true;
        // Anything but WALK_LAST makes AfterPasv choose LIST, and the cursor at the end leaves no
        // segment to enter.
        m_walkState = WALK_MORE;
        m_cursor = m_walkPath.size();
        next = FTP_STATE_PASV;
    } else if (inDir && m_walkPath[dir.size()] == '/') {
        // Below it: the walk starts at the segment after it.
        ResetWalk(dir.size() + 1);
        next = NextSegment() ? SizeOrCwd() : NextTransferSetup(FTP_STATE_PASV);
    } else {
        next = FTP_STATE_CWD_ROOT;
    }
    m_state = next;
    if (m_state != FTP_STATE_NONE)
        SendNextCommand();
    return true;
}

void FtpConnection::DropRequest()
{
    FtpRequest* request = m_request;
    if (!request)
        return;
    m_request = nullptr;
    SetUpperLayer(nullptr);
    request->SetConnection(nullptr);
    request->SetDone(true);
}

void FtpConnection::AbandonRequest()
{
    if (!m_request)
        return;
    // Only a logged-in connection with no command pending, no data connection and no running
    // transfer can be kept for another request.
    const bool midway = !m_loggedIn || m_state != FTP_STATE_NONE || m_data || m_transferRunning;
    DropRequest();
    if (midway && !m_controlClosed) {
        // The server is in the middle of the request's commands: the connection cannot be
        // used again, and goes.
        Stop();
        PostMessage(GetMessageHandler(), MSG_COMM_CLOSED, GetId(), 0);
    }
}

// Called when the connection has finished with a request. With nothing queued it stays open and
// idle, unless keepalive is off, the browser is offline or the registry's connection limit is
// reached, in which case it quits.
void FtpConnection::NextRequest()
{
    if (!IsUsable())
        return;
    m_state = FTP_STATE_NONE;
    if (FtpRequest* next = m_queue ? m_queue->NextRequestFor(this) : nullptr) {
        StartRequest(next, true);
        return;
    }
    const Prefs* prefs = CurrentPrefs();
    UrlRegistry* registry = UrlRegistry::Current();
    const bool noKeepalive = prefs && (prefs->GetNoConnectionKeepalive() || prefs->GetOfflineMode());
    const bool limit = registry && m_queue && registry->ConnectionLimitReached(m_queue->GetServerEntry());
    if (noKeepalive || limit)
        Quit();
}

// Only sends the command. The connection is stopped when the answer arrives in HandleState, or
// when the server closes and ControlGone runs.
void FtpConnection::Quit()
{
    m_state = FTP_STATE_QUIT;
    SendNextCommand();
}

// The receiver depends on m_request: with one attached the error carries the request's id,
// otherwise the connection's own. Calling this after DropRequest would therefore send a request's
// error to the wrong listener.
void FtpConnection::PostError(int code)
{
    if (m_request)
        PostMessage(m_request->GetMessageHandler(), MSG_COMM_ERROR, m_request->GetId(), static_cast<quintptr>(code));
    else
        PostMessage(GetMessageHandler(), MSG_COMM_ERROR, GetId(), static_cast<quintptr>(code));
}

// ---- the walk ----

void FtpConnection::ResetWalk(size_t start)
{
    m_walkBegin = start;
    m_segmentStart = m_cursor = start;
    m_walkStarted = false;
    m_walkState = WALK_MORE;
}

// Moves to the next path segment; false when none is left. For "pub/inc/a.txt" the calls give
// "pub" (0 to 4), "inc" (4 to 8) and "a.txt" (8 to 13), the last with WALK_LAST as no slash
// follows. "pub/" gives "pub" still with WALK_MORE, then WALK_DONE, so a trailing slash leads to a
// listing.
bool FtpConnection::NextSegment()
{
    if (!m_walkStarted) {
        m_walkStarted = true;
        m_cursor = m_walkBegin;
    }
    if (m_cursor >= m_walkPath.size()) {
        m_walkState = WALK_DONE;
        return false;
    }
    m_segmentStart = m_cursor;
    const size_t slash = m_walkPath.find('/', m_cursor);
    if (slash == std::string::npos) {
        m_cursor = m_walkPath.size();
        m_walkState = WALK_LAST;
    } else {
        m_cursor = slash + 1;
    }
    return true;
}

std::string_view FtpConnection::Segment() const
{
    // m_cursor stands past the slash, so the range can include one, which is not part of the name.
    std::string_view segment = std::string_view(m_walkPath).substr(m_segmentStart, m_cursor - m_segmentStart);
    if (!segment.empty() && segment.back() == '/')
        segment.remove_suffix(1);
    return segment;
}

int FtpConnection::AfterLogin()
{
    m_loggedIn = true;
    // The walk begins at the first segment, whether the root is entered first or not; after a CWD
    // to the root, its reply fetches that segment.
    ResetWalk(0);
    const Prefs* prefs = CurrentPrefs();
    if (prefs && prefs->GetUseAbsoluteFTPPath())
        return FTP_STATE_CWD_ROOT;
    if (NextSegment())
        return SizeOrCwd();
    return NextTransferSetup(FTP_STATE_PASV);
}

// Answers the command needed before next can be sent: TYPE if the request's type differs from the
// one in force, MODE if the transfer mode must change, otherwise next itself. A listing never asks
// for a TYPE change. The TYPE reply makes the same choice of mode again, since this method returns
// before reaching it.
int FtpConnection::NextTransferSetup(int next)
{
    if (m_request && m_request->Type() != m_currentType && m_request->Type() != FTP_TYPE_LISTING)
        return FTP_STATE_TYPE;
    if (m_modeBRefused)
        return next;
    const bool restart = m_request && m_request->RestartWanted();
    if (restart && m_blockMode) {
        // A restarted transfer goes in stream mode.
        ReleaseDataConnection();
        m_blockMode = false;
        return FTP_STATE_MODE;
    }
    if (restart || !m_blockMode) {
        if (m_data || m_blockMode || restart)
            return next;
        // Set before the command goes out because SendNextCommand picks "B" or "S" from it. A
        // refusal in HandleState turns it off again.
        m_blockMode = true;
        return FTP_STATE_MODE;
    }
    return next;
}

int FtpConnection::SizeRestOrPasv() const
{
    return !m_sizeUnsupported && m_walkState == WALK_LAST ? FTP_STATE_SIZE_REST : FTP_STATE_PASV;
}

// The walk state decides between file and directory: WALK_LAST means the last segment was not
// entered, so it is fetched by name. Everything else is listed, as the connection already stands
// in the directory.
int FtpConnection::AfterPasv() const
{
    if ((m_request && m_request->IsListing()) || m_walkState != WALK_LAST)
        return FTP_STATE_LIST;
    if (m_request && m_request->RestartWanted())
        return FTP_STATE_REST;
    return FTP_STATE_RETR;
}

void FtpConnection::KeepReplyText(std::string_view reply, int code)
{
    if (m_request)
        m_request->SetMessage(FtpReply::KeptText(reply, code));
}

// ---- replies ----

int FtpConnection::ProcessReceivedData()
{
    DepthGuard guard(this);
    HandleReplies();
    return 0;
}

void FtpConnection::HandleReplies()
{
    CommLayer* socket = GetSink();
    if (!socket)
        return;
    char buffer[4096];
    // The socket is emptied before parsing, since one read may hold several replies or part of
    // one. Whole replies are handled before the overlong case further down is looked at.
    for (;;) {
        const size_t got = socket->ReadData(buffer, sizeof buffer);
        if (got == 0)
            break;
        m_reply.Append(buffer, got);
        if (m_reply.Overlong())
            break;
    }
    while (!m_controlClosed) {
        const int code = m_reply.ParseReplyCode();
        if (code == 0)
            break;
        // Copied because DropReply, and the Clear calls inside HandleState, change the buffer
        // while the text is still in use.
        const std::string reply(m_reply.Reply());
        m_reply.DropReply();
        ++m_repliesForRequest;
        const int next = HandleState(code, reply);
        // The handler has stopped the connection or completed the transfer. In the second case
        // NextRequest may already have set m_state and sent a command, so nothing here may touch
        // the state again.
        if (next == kStopHandling)
            return;
        if (m_pendingError) {
            const int error = m_pendingError;
            // Taken and cleared before posting, so the same error is not reported again with the
            // next reply.
            m_pendingError = 0;
            PostError(error);
            if (m_request) {
                DropRequest();
                ReleaseDataConnection();
                if (next == FTP_STATE_NONE) {
                    m_state = FTP_STATE_NONE;
                    if (!m_loggedIn || m_transferRunning) {
                        // Not logged in, or a transfer may still be under way: the
                        // connection cannot be used again.
                        Quit();
                        return;
                    }
                    NextRequest();
                    return;
                }
            }
        }
        // FTP_STATE_NONE here means wait, and m_state stays as it is. After a 150 to RETR the
        // state is still FTP_STATE_RETR, so the 226 that follows reaches the same case.
        if (next != FTP_STATE_NONE) {
            m_state = next;
            SendNextCommand();
        }
    }
    if (!m_controlClosed && m_reply.Overlong()) {
        // A reply that does not end within its limit.
        m_reply.Clear();
        PostError(kFtpErrorUnexpectedReply);
        DropRequest();
        Quit();
    }
}

int FtpConnection::HandleState(int code, std::string_view reply)
{
    switch (m_state) {
    case FTP_STATE_NONE:
        if (!m_greeted) {
            // 120 announces a delay; m_greeted stays false, so the next reply is still judged as
            // the greeting.
            if (code == 120)
                return FTP_STATE_NONE;
            m_greeted = true;
            if (code == 220)
                return FTP_STATE_USER;
            if (code == 421) {
                m_pendingError = kFtpErrorServiceClosing;
                return FTP_STATE_QUIT;
            }
            return ReplyError(code, reply);
        }
        if (code == 226 || code == 250) {
            // A completion reply with no transfer running belongs to nothing the connection waits
            // for, and is passed over.
            if (!m_transferRunning)
                return FTP_STATE_NONE;
            return FinalReply();
        }
        if (code == 421) {
            m_pendingError = kFtpErrorServiceClosing;
            return FTP_STATE_QUIT;
        }
        if (m_request && (code == 426 || code == 451))
            return ReplyError(code, reply);
        return FTP_STATE_NONE;
    case FTP_STATE_USER:
        if (code == 230)
            return AfterLogin();
        if (code == 331) {
            // A named user without a password ends in ReplyError, where 331 becomes
            // kFtpErrorPasswordNeeded. Anonymous logins go on with the built-in password.
            const bool named = m_request && !m_request->UserName().empty() && m_request->UserName() != "anonymous";
            if (named && !m_request->Password().IsSet())
                return ReplyError(code, reply);
            return FTP_STATE_PASS;
        }
        return ReplyError(code, reply);
    case FTP_STATE_PASS:
        if (code == 230 || code == 202)
            return AfterLogin();
        return ReplyError(code, reply);
    case FTP_STATE_CWD:
    case FTP_STATE_CWD_ROOT:
        if (code == 250 || code == 200) {
            // m_entering was noted when CWD was sent; only the server's acceptance makes it the
            // current directory, so a refused CWD leaves the old one in place.
            m_currentDir = m_entering;
            if (m_walkState == WALK_LAST) {
                KeepReplyText(reply, code);
                // The last segment proved to be a directory. Leaving WALK_LAST here is what makes
                // AfterPasv send LIST instead of RETR.
                m_walkState = WALK_MORE;
                return NextTransferSetup(FTP_STATE_PASV);
            }
            if (NextSegment())
                return SizeOrCwd();
            KeepReplyText(reply, code);
            return NextTransferSetup(FTP_STATE_PASV);
        }
        if (OneOf(code, {550, 553, 501})) {
            // A server that refuses "/" is not an error: the walk goes on from the directory the
            // login left it in.
            if (m_state == FTP_STATE_CWD_ROOT) {
                if (m_walkStarted)
                    return SizeOrCwd();
                return NextSegment() ? SizeOrCwd() : NextTransferSetup(FTP_STATE_PASV);
            }
            // A last segment that is no directory is fetched as a file, unless a listing
            // was asked for.
            if (m_walkState == WALK_LAST && !(m_request && m_request->IsListing()))
                return NextTransferSetup(FTP_STATE_PASV);
        }
        return ReplyError(code, reply);
    case FTP_STATE_RETR:
    case FTP_STATE_LIST:
        if (code == 125 || code == 150)
            return FTP_STATE_NONE;
        if (code == 226 || code == 250)
            return FinalReply();
        return ReplyError(code, reply);
    case FTP_STATE_TYPE:
        if (code == 200 || code == 504) {
            const bool restart = m_request && m_request->RestartWanted();
            if (restart && m_blockMode) {
                // A restarted transfer goes in stream mode.
                ReleaseDataConnection();
                m_blockMode = false;
                return FTP_STATE_MODE;
            }
            if (!restart && !m_modeBRefused && !m_data && !m_blockMode) {
                m_blockMode = true;
                return FTP_STATE_MODE;
            }
            return SizeRestOrPasv();
        }
        return ReplyError(code, reply);
    case FTP_STATE_PASV:
        if (code == 227) {
            uint8_t address[4];
            uint16_t port = 0;
            // The address is parsed but not used; only the port is passed on.
            if (!ParsePasvReply(reply, address, &port) || !OpenDataConnection(port)) {
                m_pendingError = kFtpErrorDataConnection;
                return FTP_STATE_NONE;
            }
            // LIST or RETR is sent at once, without waiting for the data connection to report that
            // it is connected.
            return AfterPasv();
        }
        return ReplyError(code, reply);
    case FTP_STATE_QUIT:
        // The answer to QUIT: the connection closes now.
        m_reply.Clear();
        Stop();
        PostMessage(GetMessageHandler(), MSG_COMM_CLOSED, GetId(), 0);
        return kStopHandling;
    case FTP_STATE_SIZE:
    case FTP_STATE_SIZE_REST:
        if (code == 213 || code == 250) {
            int scanned = 0;
            unsigned long size = 0;
            const std::string text(reply);
            // "213 4096" scans as 213 and 4096. A larger value than 32 bits hold is capped, so
            // 5000000000 is stored as 4294967295 where unsigned long has 64 bits.
            if (std::sscanf(text.c_str(), "%d %lu", &scanned, &size) == 2 && m_request)
                m_request->SetSize(size > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<uint32_t>(size));
            if (m_state == FTP_STATE_SIZE_REST)
                return FTP_STATE_PASV;
            // A size above zero marks the segment as a file, so CWD is skipped. Zero or an
            // unreadable size settles nothing, and CWD is tried.
            return m_request && m_request->Size() ? FTP_STATE_TYPE : FTP_STATE_CWD;
        }
        if (code >= 500 && code <= 504) {
            m_sizeUnsupported = true;
            return FTP_STATE_CWD;
        }
        if (code == 550 || code == 553) {
            // No size to be had (servers refuse SIZE in ASCII mode, for example): the
            // transfer goes on without one.
            return m_state == FTP_STATE_SIZE ? FTP_STATE_CWD : FTP_STATE_PASV;
        }
        return ReplyError(code, reply);
    case FTP_STATE_MODE:
        if (code == 200 || code == 250)
            return SizeRestOrPasv();
        if (OneOf(code, {504, 202, 500, 501, 502, 503})) {
            // Remembered for later requests on this connection, which then stay in stream mode
            // without asking again.
            m_modeBRefused = true;
            m_blockMode = false;
            return SizeRestOrPasv();
        }
        return ReplyError(code, reply);
    case FTP_STATE_REST:
        if (code == 350 || code == 250 || code == 200) {
            // Set only when the server takes the offset. With 202, 502 or 504 RETR still follows,
            // but without this mark.
            if (m_request)
                m_request->SetRestartAccepted(true);
            return FTP_STATE_RETR;
        }
        if (code == 202 || code == 502 || code == 504)
            return FTP_STATE_RETR;
        return ReplyError(code, reply);
    default:
        m_pendingError = kFtpErrorUnexpectedReply;
        m_reply.Clear();
        return FTP_STATE_QUIT;
    }
}

// The server's half of completing a transfer; DataEnded is the other half. Whichever comes second
// calls CompleteTransfer.
int FtpConnection::FinalReply()
{
    if (m_dataState == 3) {
        // The data connection failed: whatever the server says, the data is not whole.
        m_pendingError = kFtpErrorTransferAborted;
        m_transferRunning = false;
        return FTP_STATE_NONE;
    }
    // An empty file brings no data to trigger this report, so the final reply makes it.
    ReportDataStart();
    m_finalReply = true;
    if (m_data && !m_dataEnded) {
        // The end comes with the data connection.
        m_state = FTP_STATE_NONE;
        return FTP_STATE_NONE;
    }
    m_reply.Clear();
    CompleteTransfer();
    return kStopHandling;
}

// Sets m_pendingError for HandleReplies to post and answers the next state. Failures during login
// end in QUIT, while many later ones answer FTP_STATE_NONE, which lets a logged-in connection with
// no transfer running go on to its next request.
int FtpConnection::ReplyError(int code, std::string_view reply)
{
    const bool login = m_state == FTP_STATE_USER || m_state == FTP_STATE_PASS || !m_loggedIn;
    if (OneOf(code, {450, 501, 550, 553})) {
        // The same code means different things by state: 550 to CWD is a path that cannot be had,
        // 550 to USER is a refused login.
        const bool onPath =
            OneOf(m_state, {FTP_STATE_CWD, FTP_STATE_RETR, FTP_STATE_LIST, 10, FTP_STATE_SIZE, FTP_STATE_SIZE_REST});
        m_pendingError = onPath ? kFtpErrorUnavailable : kFtpErrorLoginRefused;
        return login ? FTP_STATE_QUIT : FTP_STATE_NONE;
    }
    if (code == 421) {
        m_pendingError = kFtpErrorServiceClosing;
        return FTP_STATE_QUIT;
    }
    if (code == 331) {
        m_pendingError = kFtpErrorPasswordNeeded;
        return FTP_STATE_QUIT;
    }
    if (OneOf(code, {332, 530, 531})) {
        if (login || code == 531) {
            m_pendingError = kFtpErrorLoginRefused;
            return FTP_STATE_QUIT;
        }
        m_pendingError = kFtpErrorNotLoggedIn;
        return FTP_STATE_NONE;
    }
    if (code == 425) {
        m_pendingError = kFtpErrorDataConnection;
        return login ? FTP_STATE_QUIT : FTP_STATE_NONE;
    }
    if (code == 426 || code == 451) {
        m_pendingError = kFtpErrorTransferAborted;
        m_transferRunning = false;  // the server has ended the transfer
        return FTP_STATE_NONE;
    }
    char text[400];
    // The reply is cut to 300 characters, which leaves room for the words before it. The text
    // lives on the stack, so the pointer is good only until this method returns.
    std::snprintf(text, sizeof text, "FTP (%d) response problem %.300s", m_state, std::string(reply).c_str());
    SetProgressInformation(kProgressStatusText, 0, reinterpret_cast<quintptr>(text));
    m_pendingError = kFtpErrorUnexpectedReply;
    return login ? FTP_STATE_QUIT : FTP_STATE_NONE;
}

// ---- commands ----

void FtpConnection::SendNextCommand()
{
    std::string command;
    bool ok = true;
    FtpRequest* request = m_request;
    switch (m_state) {
    case FTP_STATE_USER: {
        const std::string& user = request ? request->UserName() : std::string();
        ok = ComposeFtpCommand(&command, "USER", user.empty() ? std::string_view("anonymous") : user, true);
        break;
    }
    case FTP_STATE_PASS:
        if (request && request->Password().IsSet())
            ok = ComposeFtpCommand(&command, "PASS", request->Password().View(), true);
        else
            ok = ComposeFtpCommand(&command, "PASS", kAnonymousPassword, false);
        break;
    case FTP_STATE_CWD: {
        const std::string_view segment = Segment();
        // Joins without doubling the slash: "/" and "pub" give "/pub", then "/pub" and "inc" give
        // "/pub/inc". An empty current directory also gives "/pub".
        m_entering = m_currentDir;
        if (m_entering.size() != 1)
            m_entering += '/';
        m_entering += segment;
        ok = ComposeFtpCommand(&command, "CWD", segment.empty() ? std::string_view("/") : segment, true);
        break;
    }
    case FTP_STATE_CWD_ROOT:
        m_entering = "/";
        ok = ComposeFtpCommand(&command, "CWD", "/", false);
        break;
    case FTP_STATE_RETR:
        ok = ComposeFtpCommand(&command, "RETR", Segment(), true);
        break;
    case FTP_STATE_TYPE:
        // Recorded on sending, so NextTransferSetup does not ask for the same type again.
        m_currentType = request ? request->Type() : FTP_TYPE_BINARY;
        ok = ComposeFtpCommand(&command, "TYPE", m_currentType == FTP_TYPE_ASCII ? "A" : "I", false);
        break;
    case FTP_STATE_PASV:
        ok = ComposeFtpCommand(&command, "PASV", "", false);
        break;
    case FTP_STATE_LIST:
        ok = ComposeFtpCommand(&command, "LIST", "", false);
        break;
    case FTP_STATE_QUIT:
        ok = ComposeFtpCommand(&command, "QUIT", "", false);
        break;
    case FTP_STATE_SIZE:
        ok = ComposeFtpCommand(&command, "SIZE", Segment(), true);
        break;
    case FTP_STATE_SIZE_REST:
        ok = ComposeFtpCommand(&command, "SIZE", std::string_view(m_walkPath).substr(m_segmentStart), true);
        break;
    case FTP_STATE_MODE:
        ok = ComposeFtpCommand(&command, "MODE", m_blockMode ? "B" : "S", false);
        break;
    case FTP_STATE_REST:
        ok = ComposeFtpCommand(&command, "REST", request ? std::to_string(request->RestartOffset()) : "0", false);
        break;
    default:
        // FTP_STATE_NONE has no command, and nothing is sent.
        return;
    }
    if (!ok) {
        // An argument that would end the command line: nothing is sent.
        PostError(kFtpErrorUnavailable);
        DropRequest();
        m_state = FTP_STATE_QUIT;
        ComposeFtpCommand(&command, "QUIT", "", false);
    }
    char* buffer = new char[command.size()];
    std::memcpy(buffer, command.data(), command.size());
    // The command may hold a password, so the string is zeroed once buffer has its copy. Its size
    // does not change and still gives the length to send.
    std::fill(command.begin(), command.end(), '\0');
    // A request still attached when QUIT goes out can no longer be served, so it is failed before
    // it is detached.
    if (m_state == FTP_STATE_QUIT && m_request) {
        PostError(kCommErrorFailed);
        DropRequest();
    }
    // After QUIT the connection waits for the server's answer or close, so that the
    // command is not lost in a reset.
    ProtocolLayer::SendData(buffer, command.size());
}

// ---- the data connection ----

bool FtpConnection::OpenDataConnection(uint16_t port)
{
    ReleaseDataConnection();
    // The data connection goes to the control connection's peer, whatever address the
    // PASV reply names.
    auto* control = dynamic_cast<SocketComm*>(GetSink());
    ServerEntry* server = control ? control->GetServerEntry() : nullptr;
    MessageHandler* handler = GetMessageHandler();
    if (!server || !handler)
        return false;
    auto* socket = new SocketComm(handler, server, port, 0x02);
    m_data = new FtpDataConnection(handler, this, socket, m_blockMode);
    m_data->SetCallbacks(m_data, m_data);
    // Registered before Load, so that messages from the connection attempt find their receiver.
    for (uint16_t msg : {MSG_COMM_CONNECTED, MSG_COMM_CLOSED, MSG_COMM_ERROR})
        handler->SetCallback(this, msg, m_data->GetId());
    // The state is 0 until connected, then 1, 2 after a clean end and 3 after a failure. A 3 left
    // from an earlier transfer would make FinalReply fail this one.
    m_dataState = 0;
    m_dataEnded = false;
    m_finalReply = false;
    // True before LIST or RETR is sent. If the server answers RETR with 550, HandleReplies
    // therefore quits instead of taking another request.
    m_transferRunning = true;
    // A failure to connect is reported by the socket; the server's 425 or 426 follows.
    m_data->Load();
    return true;
}

void FtpConnection::ReleaseDataConnection()
{
    FtpDataConnection* data = m_data;
    if (!data)
        return;
    // Cleared first, so anything that runs while the layer is being stopped finds no data
    // connection and cannot release it twice.
    m_data = nullptr;
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallbacksForId(this, data->GetId());
    data->SetUpperLayer(nullptr);
    data->Stop();
    ReleaseLayer(data);
}

// The request above reads file data here; replies are read from the control socket directly in
// HandleReplies.
size_t FtpConnection::ReadData(char* buffer, size_t size)
{
    return m_data ? m_data->ReadData(buffer, size) : 0;
}

void FtpConnection::ReportDataStart()
{
    // At most one report for each request, as StartRequest alone resets the flag.
    if (m_transferReported || !m_request)
        return;
    m_transferReported = true;
    SetProgressInformation(kProgressDataStarts, m_request->IsListing() || m_state == FTP_STATE_LIST ? 1 : 0, 0);
}

int FtpConnection::ProcessReceivedDataFromOther()
{
    DepthGuard guard(this);
    if (!m_request) {
        // Nobody takes the data: it is read and dropped, so that the transfer can end.
        char scratch[4096];
        while (m_data && m_data->ReadData(scratch, sizeof scratch) > 0) {}
        return 0;
    }
    ReportDataStart();
    // Tested again because the request may have been dropped during the report.
    if (!m_request)
        return 0;
    // The base version is named outright, since this class's own ProcessReceivedData would read
    // the control connection for replies.
    return CommLayer::ProcessReceivedData();
}

void FtpConnection::DataEnded(bool clean, int code)
{
    ReleaseDataConnection();
    if (!clean) {
        m_dataState = 3;
        if (!m_request)
            return;
        // Nothing is posted yet: m_dataState is 3, so a final reply will be turned into
        // kFtpErrorTransferAborted by FinalReply.
        if (!m_transferReported && !code)
            return;
        if (!m_transferReported && code == kCommErrorFailed)
            return;  // the data connection failed to open: the server's reply tells why
        PostError(code ? code : kFtpErrorTransferAborted);
        DropRequest();
        // The server has finished its side, so the control connection is in step and can serve
        // another request.
        if (m_finalReply || !m_transferRunning) {
            NextRequest();
        } else {
            // The server may still be sending: the connection is not used again.
            Quit();
        }
        return;
    }
    m_dataState = 2;
    m_dataEnded = true;
    // Without the final reply nothing more happens here; FinalReply later finds m_data null and
    // completes the transfer itself.
    if (m_finalReply && m_request) {
        CompleteTransfer();
    } else if (m_finalReply && !m_request) {
        NextRequest();
    }
}

void FtpConnection::CompleteTransfer()
{
    ReportDataStart();
    // Kept in a local because DropRequest clears m_request, while the closing message still needs
    // the request's handler and id. That message, with code 0, is how a request learns of success.
    FtpRequest* request = m_request;
    m_transferRunning = false;
    m_finalReply = false;
    m_dataEnded = false;
    ReleaseDataConnection();
    if (request) {
        DropRequest();
        PostMessage(request->GetMessageHandler(), MSG_COMM_CLOSED, request->GetId(), 0);
    }
    NextRequest();
}

// ---- messages ----

void FtpConnection::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    const auto id = static_cast<uint32_t>(par1);
    DepthGuard guard(this);
    // par1 is the sender's id. Messages from a data connection already released match neither id
    // and are ignored.
    if (m_data && id == m_data->GetId()) {
        switch (msg) {
        case MSG_COMM_CONNECTED:
            m_dataState = 1;
            break;
        case MSG_COMM_CLOSED:
            DataEnded(true, 0);
            break;
        case MSG_COMM_ERROR:
            DataEnded(false, static_cast<int>(par2));
            break;
        default:
            break;
        }
        return;
    }
    CommLayer* socket = GetSink();
    if (socket && id == socket->GetId() && (msg == MSG_COMM_CLOSED || msg == MSG_COMM_ERROR))
        ControlGone(msg, static_cast<int>(par2));
}

void FtpConnection::ControlGone(uint16_t msg, int code)
{
    if (m_controlClosed)
        return;
    // Replies that came with the close are handled first.
    if (msg == MSG_COMM_CLOSED)
        HandleReplies();
    // Those replies may have included the answer to QUIT, which already stopped the connection and
    // posted its closing message.
    if (m_controlClosed)
        return;
    m_controlClosed = true;
    if (m_request) {
        if (m_reused && m_repliesForRequest == 0) {
            // A kept connection the server had closed: the request is given back and the
            // queue opens a new connection for it.
            FtpRequest* request = m_request;
            // DropRequest is not used because it would mark the request done; here it stays
            // unfinished and gets no error.
            m_request = nullptr;
            SetUpperLayer(nullptr);
            request->SetConnection(nullptr);
        } else {
            int error = code ? code : kFtpErrorTransferAborted;
            // A connection lost during USER or PASS, or closed before any greeting, is reported as
            // a refused login whatever code came with it.
            if (m_state == FTP_STATE_USER || m_state == FTP_STATE_PASS || (!m_greeted && msg == MSG_COMM_CLOSED))
                error = kFtpErrorLoginRefused;
            PostError(error);
            DropRequest();
        }
    }
    ReleaseDataConnection();
    ProtocolLayer::Stop();
    PostMessage(GetMessageHandler(), MSG_COMM_CLOSED, GetId(), 0);
}

// Marks the control connection closed, which ends the loop in HandleReplies and makes a later
// ControlGone do nothing.
void FtpConnection::Stop()
{
    ReleaseDataConnection();
    m_controlClosed = true;
    ProtocolLayer::Stop();
}

void FtpConnection::Close()
{
    if (m_request) {
        PostError(kCommErrorFailed);
        DropRequest();
    }
    Stop();
    // With no queue, NextRequest can find no further work for this connection.
    m_queue = nullptr;
}
