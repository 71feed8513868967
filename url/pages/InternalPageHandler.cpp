// url/pages/InternalPageHandler.cpp
// The pages the program makes itself: cached documents, global history, About, built-in images.
#include "url/pages/InternalPageHandler.h"

#include "core/memory/MemoryManager.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageHandlerList.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/text/StringRoutines.h"
#include "core/text/UrlStrings.h"
#include "core/viewers/ContentType.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/TextToHtml.h"
#include "url/names/UrlParts.h"
#include "url/names/UrlScheme.h"
#include "url/pages/AboutPage.h"
#include "url/pages/BuiltinImages.h"
#include "url/pages/GlobalHistoryAccess.h"
#include "url/registry/Url.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/registry/UrlTable.h"
#include "url/stores/CacheStore.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Turns an internal address into a complete document within one call. Load matches the record's
// path against a sorted name table, lets a page writer or a built-in image put its bytes into the
// load state, then informs the receivers and clears them. The cache and history pages are written
// piece by piece as HTML, while the About page arrives as one finished text. The compare functions
// order the rows of the cache page. An unknown name marks the record failed but goes through the
// same closing messages.
constexpr int kErrorNoSuchPage = 32832;
// The scratch buffer of the memory manager that the cache page formats its lines in.
constexpr int kPageScratchBuffer = 1;
// The history page formats its lines in a buffer of its own of this size.
constexpr size_t kHistoryBufferSize = 16384;

struct PageName {
    const char* name;
    InternalPageHandler::Page page;
};

// In byte order, for the binary search.
constexpr PageName kPages[] = {
    {"about", InternalPageHandler::kAboutPage},       {"cache", InternalPageHandler::kCachePage},
    {"history", InternalPageHandler::kHistoryPage},   {"int_dir.gif", InternalPageHandler::kDirIcon},
    {"int_file.gif", InternalPageHandler::kFileIcon}, {"logo", InternalPageHandler::kLogo},
    {"plugins", InternalPageHandler::kPluginsPage},
};

// Looks the text up in the "url2" translation context; Qt answers the source text itself when it
// finds no translation.
std::string Translated(const char* text)
{
    return QCoreApplication::translate("url2", text).toStdString();
}

// Null for a null record or when EnsureLoadState fails; the page writers then return without
// writing anything.
UrlLoadState* PageState(UrlRecord* record)
{
    return record && record->EnsureLoadState() ? record->GetLoadState() : nullptr;
}

bool IsNumericHost(const char* name)
{
    return name[std::strspn(name, "0123456789.")] == '\0';
}

// Compares a's last label (from its last ".") with the whole of b, or the reverse.
int CompareLastLabel(const char* withDot, const char* without)
{
    return CompareUrlStrings(std::strrchr(withDot, '.'), without);
}

}  // namespace

InternalPageHandler::Page InternalPageHandler::Lookup(const char* name)
{
    if (!name)
        return kNoPage;
    const auto* end = std::end(kPages);
    // lower_bound finds the first entry not less than the name, which need not be equal: "help"
    // lands on "history". The second comparison below turns such a near miss into kNoPage. Both
    // comparisons ignore case, so "LOGO" finds "logo"; they must stay alike for the search to
    // work.
    const auto* found = std::lower_bound(std::begin(kPages), end, name, [](const PageName& entry, const char* key) {
        return qstricmp(entry.name, key) < 0;
    });
    return found != end && qstricmp(found->name, name) == 0 ? found->page : kNoPage;
}

bool InternalPageHandler::IsBuiltinImage(const UrlRecord* record)
{
    // The type is checked before the path, because an address of another scheme may have a path
    // that equals an image name.
    if (!record || record->GetType() != URL_INTERNAL)
        return false;
    const Page page = Lookup(record->GetPath());
    return page == kFileIcon || page == kDirIcon || page == kLogo;
}

void InternalPageHandler::Load(UrlLoadState* state)
{
    UrlRecord* record = state->GetRecord();
    record->SetLoadStatus(URL_LOADING);
    // The record is still used after the receivers have been told and cleared, so this handle
    // stays in scope to the end of the function.
    const Url held(record);
    UrlRegistry* registry = UrlRegistry::Current();
    MessageHandlerList& receivers = state->GetReceivers();
    const Page page = Lookup(record->GetPath());
    switch (page) {
    case kCachePage:
        WriteCachePage(registry, record);
        break;
    case kPluginsPage:
        // An empty page, but a finished one: the record must not stay loading.
        state->WriteDocumentDataFinished();
        break;
    case kAboutPage:
        WriteAboutPage(registry, record);
        break;
    case kHistoryPage:
        WriteHistoryPage(registry, record);
        break;
    case kFileIcon:
    case kDirIcon:
    case kLogo: {
        const BuiltinImage image = page == kFileIcon ? BuiltinFileIcon()
            : page == kDirIcon                       ? BuiltinDirIcon()
                                                     : BuiltinLogo();
        state->SetMimeType(image.mimeType);
        state->WriteDocumentData(reinterpret_cast<const char*>(image.bytes), image.count);
        state->WriteDocumentDataFinished();
        break;
    }
    case kNoPage:
        // A record typed HTML is told nothing of the failure, but it has failed too.
        record->SetLoadStatus(URL_LOAD_FAILED);
        if (record->GetContentType() != ContentHtml) {
            // A quiet first receiver suppresses both failure messages; the status set above and
            // the closing broadcasts below are not affected.
            if (!receivers.FirstIsQuiet()) {
                receivers.BroadcastMessage(MSG_URL_LOADING_FAILED, Par(record), kErrorNoSuchPage, 2, 0);
                if (state->GetInline())
                    receivers.BroadcastMessage(MSG_URL_LOAD_STATUS, Par(record),
                                               static_cast<quintptr>(URL_LOAD_FAILED) | kErrorNoSuchPage << 16, 4, 0);
            }
        }
        break;
    }
    // The visited time is read here before the last line sets it, so a record not visited before
    // sends 1 and a visited one sends 0.
    receivers.BroadcastMessage(MSG_HEADER_LOADED, Par(record), record->VisitedTime() ? 0 : 1, 6, 0);
    // The end of the load reaches every receiver, as the end of any load does: an inline
    // one (a built-in icon in a listing page) waits for it too.
    receivers.BroadcastMessage(MSG_URL_DATA_LOADED, Par(record), state->GetInline() ? 1 : 0, 0, 0);
    // Callbacks and receivers are dropped only after both broadcasts; clearing the list sooner
    // would leave nobody to get them.
    state->RemoveAllCallbacks();
    receivers.Clear();
    record->SetVisitedTime(true);
}

int CompareNumericHosts(const char* a, const char* b)
{
    const char* aDot = std::strchr(a, '.');
    const char* bDot = std::strchr(b, '.');
    // When just one text has a dot, the one without it comes first, whatever the numbers are.
    if (!aDot != !bDot)
        return aDot ? 1 : -1;
    const unsigned long aNumber = std::strtoul(a, nullptr, a[0] == '0' ? 8 : 10);
    const unsigned long bNumber = std::strtoul(b, nullptr, b[0] == '0' ? 8 : 10);
    if (aNumber != bNumber)
        return aNumber < bNumber ? -1 : 1;
    if (!aDot)
        return 0;
    return CompareUrlStrings(aDot + 1, bDot + 1);
}

int CompareHostNames(const char* a, const char* b)
{
    std::string left = a;
    std::string right = b;
    for (;;) {
        const size_t aDot = left.rfind('.');
        const size_t bDot = right.rfind('.');
        if (aDot != std::string::npos && bDot != std::string::npos) {
            if (int c = CompareUrlStrings(left.c_str() + aDot, right.c_str() + bDot))
                return c;
            // Cutting at the dot removes the label and its dot, so both texts get shorter each
            // round and the loop ends.
            left.resize(aDot);
            right.resize(bDot);
            continue;
        }
        if (bDot != std::string::npos) {
            const int c = CompareUrlStrings(left.c_str(), right.c_str() + bDot);
            return c ? c : -1;
        }
        if (aDot != std::string::npos) {
            const int c = CompareLastLabel(left.c_str(), right.c_str());
            return c ? c : 1;
        }
        return CompareUrlStrings(left.c_str(), right.c_str());
    }
}

// Each key is consulted only when the ones before it tie. Records sharing a server entry skip the
// name comparison, and two that both lack a name also go on to port and path.
int CompareCacheRecords(const UrlRecord* a, const UrlRecord* b)
{
    const ServerEntry* aServer = a->GetServer();
    const ServerEntry* bServer = b->GetServer();
    if (aServer != bServer) {
        const char* aName = aServer ? aServer->Name() : nullptr;
        const char* bName = bServer ? bServer->Name() : nullptr;
        if (!aName || !bName) {
            if (aName || bName)
                return aName ? 1 : -1;
        } else {
            const bool aNumeric = IsNumericHost(aName);
            const bool bNumeric = IsNumericHost(bName);
            int c = 0;
            if (aNumeric != bNumeric)
                c = aNumeric ? -1 : 1;
            else
                c = aNumeric ? CompareNumericHosts(aName, bName) : CompareHostNames(aName, bName);
            if (c)
                return c;
        }
    }
    if (a->GetPort() != b->GetPort())
        return a->GetPort() < b->GetPort() ? -1 : 1;
    const char* aPath = a->GetPath();
    const char* bPath = b->GetPath();
    if (!aPath || !bPath)
        return aPath ? 1 : (bPath ? -1 : 0);
    return CompareUrlStrings(aPath, bPath);
}

void InternalPageHandler::WriteCachePage(UrlRegistry* registry, UrlRecord* record)
{
    UrlLoadState* page = PageState(record);
    if (!page || !registry)
        return;
    // The records are gathered first, so the walk through the table is over before any page text
    // is written.
    std::vector<UrlRecord*> listed;
    UrlTable& loaded = registry->GetLoadedTable();
    for (ListElement* e = loaded.First(); e; e = loaded.Next()) {
        auto* r = static_cast<UrlRecord*>(e);
        const UrlLoadState* state = r->GetLoadState();
        // Only HTTP records with HTTP information and neither flag 1 nor flag 2 are listed. The
        // next test also demands present data, the document cache as store and a load that has
        // been started.
        if (r->GetType() != URL_HTTP || r->GetFlag(1) || r->GetFlag(2) || !state || !state->FindHttpInfo())
            continue;
        if (!r->DataPresent(false) || state->GetStoreKind() != kStoreDocumentCacheFile ||
            r->GetLoadStatus(false) == URL_NOT_LOADED)
            continue;
        listed.push_back(r);
    }
    // The comparison can answer 0 for two different records; the stable sort then keeps them in
    // table order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const UrlRecord* a, const UrlRecord* b) { return CompareCacheRecords(a, b) < 0; });

    // The formatted lines go through the memory manager's scratch buffer (a buffer of that
    // size here when there is no manager, as in tools and tests).
    char fallback[MemoryManager::kScratchBufferSize];
    MemoryManager* memory = MemoryManager::Instance();
    char* buffer = memory ? memory->ScratchBuffer(kPageScratchBuffer) : fallback;
    const size_t size = MemoryManager::kScratchBufferSize;
    const Url url(record);
    page->SetMimeType("text/html");
    // The escaped strings are temporaries that live until the end of this statement, long enough
    // for the formatting call but not to be kept.
    url.WriteFormatted(buffer, size,
                       "<HTML>\r\n<HEAD>\r\n<TITLE>%s</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<TABLE border=1>\r\n",
                       EscapeHtml(Translated("Cache contents")).c_str());
    url.WriteFormatted(buffer, size, "<TR><TD>%s</TD><TD>%s</TD><TD>%s</TD></TR>\n",
                       EscapeHtml(Translated("Filename")).c_str(), EscapeHtml(Translated("Location")).c_str(),
                       EscapeHtml(Translated("Size")).c_str());
    for (UrlRecord* r : listed) {
        if (const char* file = r->GetFileName())
            url.WriteFormatted(buffer, size, "<TR><TD>%s</TD>", EscapeHtml(file).c_str());
        else
            page->WriteText("<TR><TD ALIGN=CENTER>RAM</TD>");
        page->WriteText("<TD>");
        // The address is written whole, whatever its length.
        page->WriteText(EscapeHtml(r->Name(URL_NAME_MASKED)).c_str());
        // DataPresent serves as a yes or no test in the filter above; here its result is printed
        // as the size.
        url.WriteFormatted(buffer, size, "<TD align=right>%llu</TD></TR>\r\n",
                           static_cast<unsigned long long>(r->DataPresent(false)));
    }
    page->WriteText("</TABLE>");
    page->WriteDocumentDataFinished();
}

void InternalPageHandler::WriteHistoryPage(UrlRegistry* registry, UrlRecord* record)
{
    UrlLoadState* page = PageState(record);
    if (!page)
        return;
    // Allocated before anything is written: on failure the function returns with the page
    // untouched.
    std::unique_ptr<char[]> formatted(new (std::nothrow) char[kHistoryBufferSize]);
    if (!formatted)
        return;
    char* buffer = formatted.get();
    const size_t size = kHistoryBufferSize;
    const Url url(record);
    page->SetMimeType("text/html");
    url.WriteFormatted(buffer, size, "<HTML>\r\n<HEAD>\r\n<TITLE>%s</TITLE>\r\n</HEAD>\r\n<BODY>",
                       EscapeHtml(Translated("Global history")).c_str());
    page->WriteText("<TABLE CELLSPACING=0 CELLPADDING=0>\n");
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    GlobalHistoryAccess* history = GlobalHistoryAccess::Installed();
    // The line limit acts only as a switch here: zero or less gives a page without rows, while a
    // positive value does not limit their number.
    if (history && prefs && prefs->GetMaxGlobalHistoryLines() > 0) {
        // Days of the month start at 1, so 0 makes the first row get a date heading.
        int lastDay = 0;
        for (const char* address = history->First(); address; address = history->Next()) {
            // An entry without a title gets no row; the older entries after it still do.
            if (!history->GetTitle())
                continue;
            const time_t when = history->GetTime();
            struct tm local;
            if (!localtime_r(&when, &local))
                continue;
            // This array hides the outer variable of the same name; buffer still points to the
            // large heap block.
            char formatted[64];
            char timeText[64];
            std::strftime(formatted, sizeof formatted, "%X    ", &local);
            if (HtmlEscapeText(timeText, formatted, sizeof timeText, true) < 0)
                continue;
            if (local.tm_mday != lastDay) {
                char date[64];
                char dateText[128];
                std::strftime(date, sizeof date, "%A %x", &local);
                // Some locales write weekday names in lower case. The cast to unsigned char is
                // needed because toupper is undefined for negative values other than EOF.
                date[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(date[0])));
                if (HtmlEscapeText(dateText, date, sizeof dateText, false) >= 0) {
                    url.WriteFormatted(buffer, size, "<TR><TD COLSPAN=2><BR><B>%s</B></TD></TR>\n", dateText);
                    // Set only once the heading is written: if its escaping fails, the next row
                    // tries again.
                    lastDay = local.tm_mday;
                }
            }
            // A row longer than the buffer is cut there; the next row starts whole.
            url.WriteFormatted(buffer, size, "<TR VALIGN=TOP><TD>%s</TD><TD><A HREF=\"%s\">%s</A></TD></TR>\n",
                               timeText, EscapeHtml(address).c_str(), EscapeHtml(history->GetTitle()).c_str());
        }
    }
    page->WriteText("</TABLE>\r\n</BODY>\r\n</HTML>\r\n");
    page->WriteDocumentDataFinished();
}

void InternalPageHandler::WriteAboutPage(UrlRegistry* registry, UrlRecord* record)
{
    UrlLoadState* page = PageState(record);
    if (!page)
        return;
    page->SetMimeType("text/html");
    AboutPage about(registry ? registry->GetPrefs() : nullptr);
    // GetText must come before GetLength, because it builds the page that the length belongs to.
    const char* text = about.GetText();
    page->WriteDocumentData(text, about.GetLength());
    page->WriteDocumentDataFinished();
}
