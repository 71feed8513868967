// url/pages/InternalPageHandler.cpp
// The pages the program makes itself: cached documents, global history, About, built-in images.
#include "url/pages/InternalPageHandler.h"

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
#include <string>
#include <vector>

namespace {

constexpr int kErrorNoSuchPage = 32832;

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

std::string Translated(const char* text)
{
    return QCoreApplication::translate("url2", text).toStdString();
}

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
    const auto* found = std::lower_bound(std::begin(kPages), end, name, [](const PageName& entry, const char* key) {
        return qstricmp(entry.name, key) < 0;
    });
    return found != end && qstricmp(found->name, name) == 0 ? found->page : kNoPage;
}

bool InternalPageHandler::IsBuiltinImage(const UrlRecord* record)
{
    if (!record || record->GetType() != URL_INTERNAL)
        return false;
    const Page page = Lookup(record->GetPath());
    return page == kFileIcon || page == kDirIcon || page == kLogo;
}

void InternalPageHandler::Load(UrlLoadState* state)
{
    UrlRecord* record = state->GetRecord();
    record->SetLoadStatus(URL_LOADING);
    const Url held(record);
    UrlRegistry* registry = UrlRegistry::Current();
    MessageHandlerList& receivers = state->GetReceivers();
    const Page page = Lookup(record->GetPath());
    switch (page) {
    case kCachePage:
        WriteCachePage(registry, record);
        break;
    case kPluginsPage:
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
        state->SetMimeTypeText(image.mimeType);
        state->WriteDocumentData(reinterpret_cast<const char*>(image.bytes), image.count);
        state->WriteDocumentDataFinished();
        break;
    }
    case kNoPage:
        if (record->GetContentType() != ContentHtml) {
            record->SetLoadStatus(URL_LOAD_FAILED);
            if (!receivers.FirstIsQuiet()) {
                receivers.BroadcastMessage(MSG_URL_LOADING_FAILED, Par(record), kErrorNoSuchPage, 2, 0);
                if (state->GetInline())
                    receivers.BroadcastMessage(MSG_URL_LOAD_STATUS, Par(record),
                                               static_cast<quintptr>(URL_LOAD_FAILED) | kErrorNoSuchPage << 16, 4, 0);
            }
        }
        break;
    }
    receivers.BroadcastMessage(MSG_HEADER_LOADED, Par(record), record->VisitedTime() ? 0 : 1, 6, 0);
    receivers.BroadcastMessage(MSG_URL_DATA_LOADED, Par(record), state->GetInline() ? 1 : 0, 6, 0);
    state->RemoveAllCallbacks();
    receivers.Clear();
    record->SetVisitedTime(true);
}

int CompareNumericHosts(const char* a, const char* b)
{
    const char* aDot = std::strchr(a, '.');
    const char* bDot = std::strchr(b, '.');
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
    std::vector<UrlRecord*> listed;
    UrlTable& loaded = registry->GetLoadedTable();
    for (ListElement* e = loaded.First(); e; e = loaded.Next()) {
        auto* r = static_cast<UrlRecord*>(e);
        const UrlLoadState* state = r->GetLoadState();
        if (r->GetType() != URL_HTTP || r->GetFlag(1) || r->GetFlag(2) || !state || !state->FindHttpInfo())
            continue;
        if (!r->DataPresent(false) || state->GetStoreKind() != kStoreDocumentCacheFile ||
            r->GetLoadStatus(false) == URL_NOT_LOADED)
            continue;
        listed.push_back(r);
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const UrlRecord* a, const UrlRecord* b) { return CompareCacheRecords(a, b) < 0; });

    page->SetMimeTypeText("text/html");
    std::string text = "<HTML>\r\n<HEAD>\r\n<TITLE>" + EscapeHtml(Translated("Cache contents")) +
        "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<TABLE border=1>\r\n";
    text += "<TR><TD>" + EscapeHtml(Translated("Filename")) + "</TD><TD>" + EscapeHtml(Translated("Location")) +
        "</TD><TD>" + EscapeHtml(Translated("Size")) + "</TD></TR>\n";
    for (UrlRecord* r : listed) {
        const char* file = r->GetFileName();
        text += file ? "<TR><TD>" + EscapeHtml(file) + "</TD>" : std::string("<TR><TD ALIGN=CENTER>RAM</TD>");
        text += "<TD>";
        text += EscapeHtml(r->Name(URL_NAME_MASKED));
        text += "<TD align=right>" + std::to_string(r->DataPresent(false)) + "</TD></TR>\r\n";
    }
    text += "</TABLE>";
    page->WriteText(text.c_str());
    page->WriteDocumentDataFinished();
}

void InternalPageHandler::WriteHistoryPage(UrlRegistry* registry, UrlRecord* record)
{
    UrlLoadState* page = PageState(record);
    if (!page)
        return;
    page->SetMimeTypeText("text/html");
    std::string text = "<HTML>\r\n<HEAD>\r\n<TITLE>" + EscapeHtml(Translated("Global history")) +
        "</TITLE>\r\n</HEAD>\r\n<BODY><TABLE CELLSPACING=0 CELLPADDING=0>\n";
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    GlobalHistoryAccess* history = GlobalHistoryAccess::Installed();
    if (history && prefs && prefs->GetMaxGlobalHistoryLines() > 0) {
        int lastDay = 0;
        for (const char* address = history->First(); address && history->GetTitle(); address = history->Next()) {
            const time_t when = history->GetTime();
            struct tm local;
            if (!localtime_r(&when, &local))
                continue;
            char formatted[64];
            char timeText[64];
            std::strftime(formatted, sizeof formatted, "%X    ", &local);
            if (HtmlEscapeText(timeText, formatted, sizeof timeText, true) < 0)
                continue;
            if (local.tm_mday != lastDay) {
                char date[64];
                char dateText[128];
                std::strftime(date, sizeof date, "%A %x", &local);
                date[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(date[0])));
                if (HtmlEscapeText(dateText, date, sizeof dateText, false) >= 0) {
                    text += "<TR><TD COLSPAN=2><BR><B>";
                    text += dateText;
                    text += "</B></TD></TR>\n";
                    lastDay = local.tm_mday;
                }
            }
            text += "<TR VALIGN=TOP><TD>";
            text += timeText;
            text += "</TD><TD><A HREF=\"" + EscapeHtml(address) + "\">" + EscapeHtml(history->GetTitle()) +
                "</A></TD></TR>\n";
        }
    }
    text += "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    page->WriteText(text.c_str());
    page->WriteDocumentDataFinished();
}

void InternalPageHandler::WriteAboutPage(UrlRegistry* registry, UrlRecord* record)
{
    UrlLoadState* page = PageState(record);
    if (!page)
        return;
    page->SetMimeTypeText("text/html");
    AboutPage about(registry ? registry->GetPrefs() : nullptr);
    const char* text = about.GetText();
    page->WriteDocumentData(text, about.GetLength());
    page->WriteDocumentDataFinished();
}
