// windows/documents/FramesDocumentPositions.cpp
// The frames document's reading positions and fragment jumps, and the client-pull timer of its page (META refresh).
#include "windows/documents/FramesDocument.h"

#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "doc/document/LogicalDocumentData.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/DocumentPositions.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/frames/FrameElement.h"

#include <algorithm>
#include <climits>

namespace {

// A refresh to a local file waits at least this long.
constexpr long long kLocalRefreshMinimumSeconds = 2;

// The timer's messages and the test in GetRefreshURL both take their number from here, so they
// agree. An empty address gives 0.
quintptr RecordId(const Url& url)
{
    return url.IsEmpty() ? 0 : Par(url.GetRep()->GetRep(true));
}

// A page from the network refreshes only to the network schemes.
bool MayRefreshTo(const Url& from, const Url& to)
{
    if (to.IsEmpty())
        return false;
    // A local page, or one without an address, may refresh to anything that isn't empty. An HTTP
    // page may go to HTTPS or FTP, but not to a file.
    if (from.IsEmpty() || from.GetRep()->GetType() == URL_FILE)
        return true;
    const int scheme = to.GetRep()->GetType();
    return scheme == URL_HTTP || scheme == URL_HTTPS || scheme == URL_FTP || scheme == URL_GOPHER || scheme == URL_WAIS;
}

}  // namespace

void FramesDocument::GoToAnchor(const char* name, int number)
{
    // A frameset, or a page with no layout, has nothing to scroll here, so the jump is handed to
    // m_positions instead.
    if (m_html && !m_frames) {
        m_html->GoToAnchor(name, number);
        return;
    }
    m_positions->Jump(name, number)->Clear();
}

void FramesDocument::ForgetHistoryNumber(int number)
{
    m_positions->Forget(number);
}

Url FramesDocument::GetRefreshURL(quintptr urlId)
{
    // A number that isn't this page's own is passed down to the frames, so the top document can be
    // asked about any page below it.
    if (urlId != RecordId(GetURL()) || m_tree.IsEmpty()) {
        if (m_frames)
            return m_frames->GetRefreshURL(urlId);
        return Url();
    }
    const LogicalDocumentData* data = m_tree->GetData();
    if (!data || data->refreshSeconds < 0)
        return Url();
    // A refresh without an address means the page loads itself again. A negative time means no
    // refresh at all, while 0 is a valid one.
    const Url target = data->refreshUrl && !data->refreshUrl->IsEmpty() ? *data->refreshUrl : GetURL();
    return MayRefreshTo(GetURL(), target) ? target : Url();
}

void FramesDocument::StartRefreshTimer()
{
    MessageHandler* handler = GetMessageHandler();
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    if (!handler || m_printCopy || m_tree.IsEmpty() || !prefs || !prefs->GetClientPull())
        return;
    const LogicalDocumentData* data = m_tree->GetData();
    if (!data || data->refreshSeconds < 0)
        return;
    const Url target = GetRefreshURL(RecordId(GetURL()));
    if (target.IsEmpty())
        return;
    long long seconds = data->refreshSeconds;
    // A refresh to a file after 0 seconds becomes 2, while one after 5 stays at 5.
    if (target.GetRep()->GetType() == URL_FILE)
        seconds = std::max(seconds, kLocalRefreshMinimumSeconds);
    // Worked out in 64 bits and then limited: 3000000 seconds would be 3000000000 ms, more than an
    // int holds, and becomes INT_MAX.
    const long long ms = std::min<long long>(seconds * 1000, INT_MAX);
    const quintptr frame = static_cast<quintptr>(static_cast<qintptr>(GetFrameId()));
    // The earlier message is removed first, so starting twice leaves one timer for this page and
    // frame.
    RemoveDelayedMessages(handler, MSG_META_REFRESH, RecordId(GetURL()), frame);
    PostDelayedMessage(handler, MSG_META_REFRESH, RecordId(GetURL()), frame, static_cast<int>(ms));
}

// Builds the same pair of page number and frame number as StartRefreshTimer; if the two differed,
// the waiting message would not be found. It must run while the document still has the address the
// timer was started with.
void FramesDocument::CancelRefreshTimer()
{
    if (MessageHandler* handler = GetMessageHandler(); handler && !GetURL().IsEmpty())
        RemoveDelayedMessages(handler, MSG_META_REFRESH, RecordId(GetURL()),
                              static_cast<quintptr>(static_cast<qintptr>(GetFrameId())));
}
