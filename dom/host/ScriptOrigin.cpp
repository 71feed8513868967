// dom/host/ScriptOrigin.cpp
// Whether a page's script may reach another page's window or document: the same scheme, host and port.
#include "dom/host/ScriptOrigin.h"

#include "dom/environment/DomEnvironment.h"
#include "url/names/UrlScheme.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/FramesDocument.h"

#include <strings.h>

namespace {

// Compares two pages by scheme, port and host, and applies that comparison to the document of the
// running script and a target document. RunningMayReach settles the cases with nothing to compare
// and leaves the rest to Same, which takes the two helpers' fallbacks for an unset port or a
// missing server name.
int DefaultPort(int type)
{
    switch (type) {
    case URL_HTTP:
        return 80;
    case URL_HTTPS:
        return 443;
    case URL_FTP:
        return 21;
    case URL_GOPHER:
        return 70;
    default:
        return 0;
    }
}

const char* HostOf(const UrlRecord* record)
{
    const ServerEntry* server = record->GetServer();
    return server && server->Name() ? server->Name() : "";
}

}  // namespace

bool ScriptOrigin::Same(const Url& a, const Url& b)
{
    const UrlRecord* first = a.GetRep();
    const UrlRecord* second = b.GetRep();
    if (!first || !second)
        return first == second;
    // One shared record is a match whatever its scheme, so the fields need no comparing.
    if (first == second)
        return true;
    const int type = first->GetType();
    if (type != second->GetType())
        return false;
    if (type == URL_FILE)
        return true;
    // Port 0 counts as unset: http with 0 and http with an explicit 80 both compare as 80.
    const int firstPort = first->GetPort() ? first->GetPort() : DefaultPort(type);
    const int secondPort = second->GetPort() ? second->GetPort() : DefaultPort(type);
    return firstPort == secondPort && strcasecmp(HostOf(first), HostOf(second)) == 0;
}

bool ScriptOrigin::RunningMayReach(Document* target)
{
    DomEnvironment* running = DomEnvironment::Running();
    // With no running script, or no target, there is nothing to refuse.
    if (!running || !target)
        return true;
    FramesDocument* own = running->GetDocument();
    if (!own || own == target)
        return true;
    return Same(own->GetURL(), target->GetURL());
}
