// url/loading/FileLoadHandler.cpp
// Loads of file: addresses: a file becomes the load's store, a directory an HTML listing page.
#include "url/loading/FileLoadHandler.h"

#include "core/files/DirectoryLister.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/viewers/ContentType.h"
#include "core/viewers/Viewer.h"
#include "core/viewers/ViewerList.h"
#include "url/loading/ContentSniffing.h"
#include "url/loading/UrlLoadState.h"
#include "url/mime/ConvertMimeMessage.h"
#include "url/names/TextToHtml.h"
#include "url/names/UrlEscape.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/stores/LocalFileStore.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kErrorNoLocalFiles = 33067;
constexpr int kErrorCannotOpen = 33120;

// Names of this many characters or more are cut to kCutLength and "...".
constexpr size_t kNameColumn = 25;
// A cut name takes 21 characters plus three dots, 24 columns, and the one blank after it fills the
// same 25 columns as a padded short name.
constexpr size_t kCutLength = 21;

std::string Translated(const char* text)
{
    return QCoreApplication::translate("url2", text).toStdString();
}

// Fails the load as a file load fails: status, messages, and no receivers left.
void FailFileLoad(UrlLoadState* state, int messageId, bool forgetReceivers)
{
    // The record is marked failed before anything is broadcast, so a receiver that looks at it
    // during the message already finds the final status.
    UrlRecord* record = state->GetRecord();
    record->SetLoadStatus(URL_LOAD_FAILED);
    MessageHandlerList& receivers = state->GetReceivers();
    // The second parameter carries two values: the load status in the low 16 bits and the message
    // id above them.
    receivers.BroadcastMessage(MSG_URL_LOAD_STATUS, Par(record),
                               static_cast<quintptr>(URL_LOAD_FAILED) | static_cast<quintptr>(messageId) << 16, 0, 0);
    // A quiet first receiver suppresses only this failure message; the status message above has
    // gone out in either case.
    if (!receivers.FirstIsQuiet())
        receivers.BroadcastMessage(MSG_URL_LOADING_FAILED, Par(record), static_cast<quintptr>(messageId), 2, 0);
    if (forgetReceivers) {
        state->RemoveAllCallbacks();
        receivers.Clear();
    }
}

// The content type a file extension gives through the viewer list, else unknown.
int ContentTypeOfExtension(const char* extension)
{
    // A missing registry, an empty extension (a name ending in a dot) and an extension without a
    // viewer all end in the unknown type, which lets the caller fall back to sniffing.
    UrlRegistry* registry = UrlRegistry::Current();
    const ViewerList* viewers = registry ? registry->GetViewers() : nullptr;
    const Viewer* viewer = viewers && *extension ? viewers->FindById(viewers->GetIdByExtension(extension)) : nullptr;
    return viewer ? viewer->contentType() : kContentTypeUnknown;
}

// Follows symbolic links, so a link to a directory counts as a directory. The contents of info may
// be used only after a true result.
bool Examine(const std::string& path, struct stat* info)
{
    return !path.empty() && ::stat(path.c_str(), info) == 0;
}

// The local modification time packed as a DOS date and time; 0 and 0 when it cannot be
// converted or lies outside the years a DOS date holds.
void PackDosTime(time_t when, DirectoryEntry* entry)
{
    struct tm local;
    // tm_year counts from 1900, and the seven bits for the year count from 1980, so 1980 to 2107
    // can be held. Outside that range the entry is left untouched.
    if (!localtime_r(&when, &local) || local.tm_year < 80 || local.tm_year > 80 + 127)
        return;
    // Year, month and day take 7, 4 and 5 bits. 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 22639.
    entry->dosDate = static_cast<uint16_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    // Five bits cannot hold 59 seconds, so they are stored halved and an odd second is lost:
    // 13:45:31 gives 13 << 11 | 45 << 5 | 15 = 28079.
    entry->dosTime = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

}  // namespace

FileLoadHandler::FileLoadHandler(UrlRecord* record, MessageHandler* handler, const char* path)
    : LoadHandler(record, handler),
      m_path(path ? path : "")
{
}

FileLoadHandler::~FileLoadHandler()
{
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallbacks(this);
}

// Builds the file system path from the decoded address. An empty result means refusal; Examine
// rejects an empty path, so StartFileLoad then fails the load as one that cannot be opened.
std::string FileLoadHandler::LocalPath(const char* server, const char* path)
{
    std::string local;
    // An empty server, "localhost" in any case and "." mean this machine and add nothing; another
    // name is put in front as "//name/".
    if (server && *server && qstricmp(server, "localhost") != 0 && std::strcmp(server, ".") != 0) {
        local = "//";
        local += server;
        local += "/";
    }
    if (path)
        local += path;
    // The limit applies to the escaped form, where a blank written as %20 still counts as three
    // characters.
    if (local.size() > kMaxPath)
        return std::string();
    size_t length = local.size();
    UnescapeInPlace(local.data(), &length);
    local.resize(length);
    // Quotes are removed after unescaping, so that one written as %22 disappears too.
    local.erase(std::remove(local.begin(), local.end(), '"'), local.end());
    // A NUL from an escape would cut the path the system sees: refuse it.
    if (local.find('\0') != std::string::npos)
        return std::string();
    return local;
}

// Tries the path as it stands first, so a file whose name really contains '?', '&' or ';' is
// found. Only then is the rest from the first of these cut off: "/a/page.html?x=1" becomes
// "/a/page.html". The caller's path changes only when the shorter one exists.
bool FileLoadHandler::FindLocalFile(std::string& path, struct stat* info)
{
    if (Examine(path, info))
        return true;
    const size_t cut = path.find_first_of("?&;");
    if (cut == std::string::npos)
        return false;
    std::string shorter = path.substr(0, cut);
    if (!Examine(shorter, info))
        return false;
    path = shorter;
    return true;
}

// Returns a handler only for a directory or wildcard listing. A plain file is loaded completely in
// this call and gives null, just as a failure does, so the caller has to tell the two apart by the
// record's load status.
FileLoadHandler* FileLoadHandler::StartFileLoad(UrlLoadState* state, MessageHandler* messages)
{
    UrlRecord* record = state->GetRecord();
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    if (prefs && prefs->GetNoLocalFiles()) {
        FailFileLoad(state, kErrorNoLocalFiles, false);
        return nullptr;
    }
    const ServerEntry* server = record->GetServer();
    std::string path = LocalPath(server ? server->Name() : nullptr, record->GetPath());
    record->SetVisitedTime(true);

    const size_t lastSlash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // The dot must come after the last slash, or "/conf.d/readme" would get the extension
    // "d/readme".
    if (dot != std::string::npos && (lastSlash == std::string::npos || dot > lastSlash))
        record->SetContentType(ContentTypeOfExtension(path.c_str() + dot + 1));

    // The lone "/" has to stay, since removing it would leave an empty path, which is never found.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat info;
    // The wildcard is considered only after this lookup fails, so an existing file with '*' in its
    // name is opened as a file.
    bool found = FindLocalFile(path, &info);
    // A wildcard listing: the directory before the last component must exist.
    const bool wildcard = !found && path.find('*') != std::string::npos;
    if (wildcard) {
        const size_t slash = path.rfind('/');
        found =
            slash != std::string::npos && Examine(slash ? path.substr(0, slash) : "/", &info) && S_ISDIR(info.st_mode);
    }
    if (!found) {
        FailFileLoad(state, kErrorCannotOpen, true);
        return nullptr;
    }

    record->SetLoadStatus(URL_LOADING);
    // The expected length has 32 bits; a larger file is reported as the maximum instead of
    // wrapping to a small number.
    state->SetExpectedLength(static_cast<uint32_t>(std::min<off_t>(info.st_size, UINT32_MAX)));
    // The directory is not read yet; that happens in Load.
    if (S_ISDIR(info.st_mode) || wildcard)
        return new (std::nothrow) FileLoadHandler(record, messages, path.c_str());

    if (record->GetContentType() == ContentHtml)
        state->SetMimeTypeText("text/html");
    else if (record->GetContentType() == ContentText)
        state->SetMimeTypeText("text/plain");
    state->SetHeadersAnnounced(true);
    state->SetCurrentStore(std::make_unique<LocalFileStore>(record, path.c_str()));
    state->DropPreviousStore();
    // The whole file is there: the load counts as loaded before the type is sniffed, so that
    // a file shorter than the sniffing length is looked at too.
    record->SetLoadStatus(URL_LOADED);
    // Sniffing reads through the current store, so the store must be set by now. Inline loads keep
    // the unknown type.
    if (record->GetContentType() == kContentTypeUnknown && !state->GetInline())
        SniffContentType(state);
    MessageHandlerList& receivers = state->GetReceivers();
    if (record->GetContentType() != ContentMime) {
        receivers.BroadcastMessage(MSG_HEADER_LOADED, Par(record), 0, 0, 0);
        receivers.BroadcastMessage(MSG_URL_DATA_LOADED, Par(record), state->GetInline() ? 1 : 0, 0, 0);
    } else {
        ConvertMimeMessage(state);
    }
    // All messages are out, so the receivers are let go last; cleared earlier, they would miss the
    // end of the load.
    state->RemoveAllCallbacks();
    receivers.Clear();
    return nullptr;
}

int FileLoadHandler::Load()
{
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    // The listing is HTML whatever the directory is called; one named "notes.txt" may have been
    // given another type from its extension in StartFileLoad.
    record->SetContentType(ContentHtml);
    state->SetMimeTypeText("text/html");
    record->SetLoadStatus(URL_LOADING);
    state->SetHeadersAnnounced(true);
    if (!state->GetReceivers().FirstIsQuiet())
        state->GetReceivers().BroadcastMessage(MSG_HEADER_LOADED, Par(record), record->VisitedTime() ? 0 : 1, 2, 0);
    record->SetVisitedTime(true);
    // The whole directory is read here, and the page is written from this snapshot in ReadData.
    // Resetting the position and the head flag makes a repeated Load start a new page.
    m_entries = ReadDirectory(m_path);
    m_next = 0;
    m_headerWritten = false;
    Post(MSG_COMM_DATA_READY);
    return 1;
}

// Nothing is handed over through the buffer: the page goes straight into the load's document data,
// and the result is 0 even on success.
size_t FileLoadHandler::ReadData(char*, size_t size)
{
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (size < 2 || !state)
        return 0;
    std::string page;
    if (!m_headerWritten) {
        WriteListingHead(page, GetRecord()->Name(URL_NAME_NO_PASSWORD));
        m_headerWritten = true;
    }
    const bool done = WriteListingEntries(page, m_entries, &m_next);
    if (done)
        WriteListingFoot(page);
    state->WriteDocumentData(page.data(), page.size());
    if (done) {
        // The data is finished before the closing message is posted, so whoever handles that
        // message finds the page complete.
        state->WriteDocumentDataFinished();
        Post(MSG_COMM_CLOSED);
    } else {
        Post(MSG_COMM_DATA_READY);
    }
    return 0;
}

void FileLoadHandler::StopLoading(bool)
{
    m_entries.clear();
    m_next = 0;
}

void FileLoadHandler::Post(uint16_t msg)
{
    PostMessage(GetMessageHandler(), msg, GetId(), 0);
}

int FileLoadHandler::CompareDirectoryEntries(const DirectoryEntry& a, const DirectoryEntry& b)
{
    const bool aDirectory = a.kind == DIRECTORY_ENTRY_DIRECTORY;
    const bool bDirectory = b.kind == DIRECTORY_ENTRY_DIRECTORY;
    if (aDirectory != bDirectory)
        return aDirectory ? -1 : 1;
    return qstricmp(a.name.c_str(), b.name.c_str());
}

std::vector<DirectoryEntry> FileLoadHandler::ReadDirectory(const std::string& path)
{
    std::string directory = path;
    std::string pattern = "*";
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && path.find('*', slash) != std::string::npos) {
        directory = slash ? path.substr(0, slash) : "/";
        pattern = path.substr(slash + 1);
    }
    std::vector<DirectoryEntry> entries;
    DirectoryLister lister(directory.c_str(), pattern.c_str());
    // The limit works before sorting, so an oversized directory shows the first entries the lister
    // delivers, not the first by name.
    for (int more = lister.First(); more && entries.size() < kMaxEntries; more = lister.Next()) {
        if (std::strcmp(lister.name(), ".") == 0)
            continue;
        struct stat info;
        if (::stat(lister.path(), &info) != 0)
            continue;  // removed meanwhile, or a link to nothing
        DirectoryEntry entry;
        entry.kind = S_ISDIR(info.st_mode) ? DIRECTORY_ENTRY_DIRECTORY : DIRECTORY_ENTRY_FILE;
        entry.size = static_cast<uint32_t>(std::min<off_t>(info.st_size, UINT32_MAX));
        PackDosTime(info.st_mtime, &entry);
        entry.name = lister.name();
        entries.push_back(std::move(entry));
    }
    auto sorted = entries.begin();
    // A leading ".." is kept out of the sort so that the link to the parent stays on top.
    if (sorted != entries.end() && sorted->name == "..")
        ++sorted;
    // Names that differ only in case compare equal; the stable sort keeps them in the lister's
    // order.
    std::stable_sort(sorted, entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        return CompareDirectoryEntries(a, b) < 0;
    });
    return entries;
}

void FileLoadHandler::WriteListingHead(std::string& out, const char* name)
{
    const std::string full = name ? name : "";
    std::string base = full.substr(0, full.find_first_of(";?"));
    // The base must end in a slash, or a browser would resolve the relative entry links against
    // the parent directory.
    const char* slash = !base.empty() && (base.back() == '/' || base.back() == '\\') ? "" : "/";
    const std::string escapedFull = EscapeHtmlText(full);
    out += "<HTML>\r\n<HEAD>\r\n<BASE href=\"";
    out += EscapeHtmlText(base);
    out += slash;
    out += "\">\r\n</HEAD>\r\n<TITLE>";
    out += EscapeHtmlText(Translated("Directory listing of "));
    out += escapedFull;
    out += "</TITLE>\r\n<H3>";
    out += escapedFull;
    out += "</H3>\r\n<HR>\r\n<PRE>\r\n";
}

// The limits belong to the smaller unit up to 1024 bytes: 1024 gives "1024 bytes", 1025 gives
// "1.00 kB". The blanks after the shorter units make them as wide as "bytes", which keeps the
// numbers aligned.
std::string FileLoadHandler::SizeText(uint32_t size)
{
    char text[64];
    if (size <= 1024)
        std::snprintf(text, sizeof text, "%lu bytes", static_cast<unsigned long>(size));
    else if (size <= 1048575)
        std::snprintf(text, sizeof text, "%4.2f %s", size / 1024.0, "kB   ");
    else if (size < 1073741824u)
        std::snprintf(text, sizeof text, "%4.2f %s", size / 1048576.0, "MB   ");
    else
        std::snprintf(text, sizeof text, "%4.2f %s", size / 1073741824.0, "GB   ");
    return text;
}

bool FileLoadHandler::WriteListingEntries(std::string& out, const std::vector<DirectoryEntry>& entries, size_t* next)
{
    for (; *next < entries.size(); ++*next) {
        const DirectoryEntry& e = entries[*next];
        const bool directory = e.ShownAsDirectory();
        const bool addSlash = directory && (e.name.empty() || e.name.back() != '/');
        const bool cut = e.name.size() >= kNameColumn;
        // The padding counts the name as it is, before escaping.
        int width = 1;
        if (!cut)
            width = static_cast<int>(kNameColumn - e.name.size()) - (addSlash ? 1 : 0);
        // Only the visible text is shortened; the link below uses the full name.
        const std::string shown = cut ? e.name.substr(0, kCutLength) + "..." : e.name;
        const std::string sizeText = directory ? std::string(" ") : SizeText(e.size);

        out += "<IMG SRC=\"";
        out += directory ? "internal-directory" : "internal-unknown";
        out += "\">  <A HREF=\"";
        // The name is escaped twice in different ways: as part of an address here, as HTML text
        // for display.
        out += EscapeUrlName(e.name);
        out += addSlash ? "/" : "";
        out += "\">";
        out += EscapeHtmlText(shown);
        out += addSlash ? "/" : "";
        out += "</A>";
        char tail[128];
        // "notes.txt" gets 25 - 9 = 16 blanks, the directory "src" 25 - 3 - 1 = 21 because of its
        // slash. A width of 0, from a 24-character directory name, still prints one blank.
        std::snprintf(tail, sizeof tail, "%*s%15s %02d.%02d.%d  %02d:%02d:%02d\r\n", width, " ", sizeText.c_str(),
                      e.Day(), e.Month(), e.Year(), e.Hours(), e.Minutes(), e.Seconds());
        out += tail;
    }
    return true;
}

void FileLoadHandler::WriteListingFoot(std::string& out)
{
    out += "</PRE>\r\n<HR>\r\n</BODY>\r\n</HTML>\r\n";
}
