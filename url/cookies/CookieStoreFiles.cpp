// url/cookies/CookieStoreFiles.cpp
// The cookie store's files: cookies4.dat as a tagged record file, and the older cookies.dat.
#include "url/cookies/CookieStore.h"

#include "core/files/DamagedFile.h"
#include "core/files/DataFile.h"
#include "url/names/AsciiCase.h"
#include "url/recordfiles/RecordField.h"
#include "url/recordfiles/RecordFile.h"

#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Tags of the cookie file.
enum CookieTag : uint32_t {
    // The numbers are part of the file format, and changing one makes files already written
    // unreadable. A domain or path record opens a level that its end flag closes; a cookie record
    // belongs to the innermost open path.
    TAG_DOMAIN = 1,
    TAG_PATH = 2,
    TAG_COOKIE = 3,
    TAG_DOMAIN_END = 4 | kRecordFlagTag,
    TAG_PATH_END = 5 | kRecordFlagTag,
    TAG_NAME = 16,
    TAG_VALUE = 17,
    TAG_EXPIRY = 18,
    TAG_LAST_USE = 19,
    TAG_COMMENT = 20,
    TAG_COMMENT_URL = 21,
    TAG_RECEIVED_DOMAIN = 22,
    TAG_RECEIVED_PATH = 23,
    TAG_PORT_TEXT = 24,
    // A tag with kRecordFlagTag is written without content: the field's presence means true and
    // its absence false.
    TAG_SECURE = 25 | kRecordFlagTag,
    TAG_VERSION = 26,
    TAG_HOST_ONLY = 27 | kRecordFlagTag,
    TAG_UNUSED_FLAG = 28 | kRecordFlagTag,  // read and ignored
    TAG_PATH_LABEL = 29,
    TAG_DOMAIN_LABEL = 30,
    TAG_DIRECTORY = 32 | kRecordFlagTag,
    TAG_PASSWORD_A = 34 | kRecordFlagTag,
    TAG_PASSWORD_B = 35 | kRecordFlagTag,
    TAG_THIRD_PARTY = 36 | kRecordFlagTag,
};

// Nesting deeper than this in a file is damage, not a cookie tree.
constexpr int kMaxDepth = 200;
// Longest text of the older file.
constexpr int kMaxOldText = 32766;

// Adds the slash only when it is needed, so "data" and "data/" give the same text; used for the
// warnings of SaveCookiesTo.
std::string Join(const std::string& directory, const char* name)
{
    return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Keeps a missing field apart from an empty one, which matters for the optional texts of a cookie.
// The buffer from GetChildText is owned here and freed after the copy.
std::optional<std::string> ChildText(const RecordField& record, uint32_t tag)
{
    std::unique_ptr<char[]> text(record.GetChildText(tag));
    if (!text)
        return std::nullopt;
    return std::string(text.get());
}

bool WriteCookie(RecordFile& file, const StoredCookie& c)
{
    const RecordFormat* format = &file.GetFormat();
    RecordField record(TAG_COOKIE);
    record.SetFormat(format);
    // After the first field that fails, ok stays false: no more fields are added and the record is
    // not written.
    bool ok = record.AddTextField(nullptr, TAG_NAME, c.name.c_str()) &&
        record.AddTextField(nullptr, TAG_VALUE, c.value.c_str()) &&
        record.AddU32Field(nullptr, TAG_EXPIRY, static_cast<uint32_t>(c.expiry), false) &&
        record.AddU32Field(nullptr, TAG_LAST_USE, static_cast<uint32_t>(c.lastUse), false);
    if (ok && c.secure)
        ok = record.AddEmptyField(nullptr, TAG_SECURE);
    if (ok && c.directoryPath)
        ok = record.AddEmptyField(nullptr, TAG_DIRECTORY);
    if (ok && c.hostOnly)
        ok = record.AddEmptyField(nullptr, TAG_HOST_ONLY);
    if (ok && c.version == 1) {
        ok = record.AddU32Field(nullptr, TAG_VERSION, 1, true);
        // Only texts that are present get a field, so CookieFromRecord brings the others back as
        // absent and not as empty.
        const std::pair<uint32_t, const std::optional<std::string>*> texts[] = {
            {TAG_COMMENT, &c.comment},
            {TAG_COMMENT_URL, &c.commentUrl},
            {TAG_RECEIVED_DOMAIN, &c.receivedDomain},
            {TAG_RECEIVED_PATH, &c.receivedPath},
            {TAG_PORT_TEXT, &c.portText},
        };
        for (const auto& [tag, text] : texts)
            if (ok && *text)
                ok = record.AddTextField(nullptr, tag, (*text)->c_str());
    }
    if (ok && c.passwordA)
        ok = record.AddEmptyField(nullptr, TAG_PASSWORD_A);
    if (ok && c.passwordB)
        ok = record.AddEmptyField(nullptr, TAG_PASSWORD_B);
    if (ok && c.thirdParty)
        ok = record.AddEmptyField(nullptr, TAG_THIRD_PARTY);
    return ok && file.WriteRecord(record);
}

bool WriteLabelRecord(RecordFile& file, uint32_t tag, uint32_t labelTag, const std::string& label)
{
    RecordField record(tag);
    record.SetFormat(&file.GetFormat());
    return record.AddTextField(nullptr, labelTag, label.c_str()) && file.WriteRecord(record);
}

bool WriteFlag(RecordFile& file, uint32_t tag)
{
    RecordField record(tag);
    return file.WriteRecord(record);
}

// Writes the node's cookies, then each child behind its label, then the end flag. A node's label
// is written by its caller, so the root of a domain's paths has none, and its end flag closes the
// domain's path part.
bool WritePathNode(RecordFile& file, const CookiePathNode& node, time_t now)
{
    const auto persistent = [now](const StoredCookie& c) { return c.IsPersistent(now); };
    for (const auto& c : node.Cookies())
        if (persistent(*c) && !WriteCookie(file, *c))
            return false;
    for (const auto& child : node.Children()) {
        // A branch without a cookie to save is left out whole, label and end flag together, so the
        // levels in the file stay balanced.
        if (!child->HoldsCookie(persistent))
            continue;
        if (!WriteLabelRecord(file, TAG_PATH, TAG_PATH_LABEL, child->Label()) || !WritePathNode(file, *child, now))
            return false;
    }
    return WriteFlag(file, TAG_PATH_END);
}

// Writes the paths first, then the child domains, then the end flag. A single cookie at path "a"
// of "example.com" gives: domain "com", path end, domain "example", path "a", cookie, path end,
// path end, and three domain ends, the last one for the root.
bool WriteDomainNode(RecordFile& file, const CookieDomainNode& node, time_t now)
{
    const auto persistent = [now](const StoredCookie& c) { return c.IsPersistent(now); };
    if (node.Parent() && !WritePathNode(file, node.Paths(), now))
        return false;
    for (const auto& child : node.Children()) {
        if (!child->HoldsCookie(persistent))
            continue;
        if (!WriteLabelRecord(file, TAG_DOMAIN, TAG_DOMAIN_LABEL, child->Label()) ||
            !WriteDomainNode(file, *child, now))
            return false;
    }
    return WriteFlag(file, TAG_DOMAIN_END);
}

std::unique_ptr<StoredCookie> CookieFromRecord(RecordField& record, const RecordFormat& format)
{
    record.ParseChildren(&format);
    // A record without a name is no cookie; the null result makes ReadPathContent pass over it and
    // read on.
    std::optional<std::string> name = ChildText(record, TAG_NAME);
    if (!name || name->empty())
        return nullptr;
    auto c = std::make_unique<StoredCookie>();
    c->name = *name;
    c->value = ChildText(record, TAG_VALUE).value_or("");
    c->expiry = static_cast<time_t>(record.GetChildU32(TAG_EXPIRY));
    c->lastUse = static_cast<time_t>(record.GetChildU32(TAG_LAST_USE));
    c->secure = record.HasChild(TAG_SECURE);
    c->directoryPath = record.HasChild(TAG_DIRECTORY);
    c->hostOnly = record.HasChild(TAG_HOST_ONLY);
    c->version = record.GetChildU32(TAG_VERSION) == 1 ? 1 : 0;
    c->comment = ChildText(record, TAG_COMMENT);
    c->commentUrl = ChildText(record, TAG_COMMENT_URL);
    c->receivedDomain = ChildText(record, TAG_RECEIVED_DOMAIN);
    c->receivedPath = ChildText(record, TAG_RECEIVED_PATH);
    c->portText = ChildText(record, TAG_PORT_TEXT);
    if (c->portText) {
        c->portGiven = true;
        // The port list has no field of its own in the file and is rebuilt from the text.
        c->ports = StoredCookie::ParsePorts(*c->portText);
    }
    c->passwordA = record.HasChild(TAG_PASSWORD_A);
    c->passwordB = record.HasChild(TAG_PASSWORD_B);
    c->thirdParty = record.HasChild(TAG_THIRD_PARTY);
    return c;
}

// Reads records into a path node up to its end flag; false at the end of the file.
bool ReadPathContent(RecordFile& file, CookiePathNode* node, bool keep, time_t now, int depth, int& count)
{
    while (std::unique_ptr<RecordField> record = file.ReadRecord()) {
        switch (record->GetTag()) {
        case TAG_PATH_END:
            return true;
        case TAG_PATH: {
            // This false goes up through every caller and ends the whole load. Cookies filed until
            // then stay in the tree and are already in count.
            if (depth >= kMaxDepth)
                return false;
            record->ParseChildren(&file.GetFormat());
            const std::string label = ChildText(*record, TAG_PATH_LABEL).value_or("");
            // The label may already be there, from an earlier record or an earlier load; adding
            // without this lookup would give two nodes for one path.
            CookiePathNode* child = node->FindChild(label);
            if (!child)
                child = node->AddChild(label);
            if (!ReadPathContent(file, child, keep, now, depth + 1, count))
                return false;
            break;
        }
        case TAG_COOKIE:
            if (std::unique_ptr<StoredCookie> c = CookieFromRecord(*record, file.GetFormat())) {
                // With keep false the records are still read, so that the reader stays in step
                // with the nesting. A cookie already in the node wins over one of the same name
                // from the file.
                if (keep && !c->IsExpired(now) && !node->FindCookie(c->name)) {
                    node->Cookies().push_back(std::move(c));
                    ++count;
                }
            }
            break;
        default:
            break;  // a record this reader does not know
        }
    }
    return false;
}

bool KeepsCookiesOfTopLevel(const CookieDomainNode& node)
{
    // Cookies filed directly under a top-level label ("com") are never sent; the old files
    // kept "localdomain" for hosts without a dot.
    if (!node.Parent() || node.Parent()->Parent())
        return true;
    const std::string& label = node.Label();
    return label.find('.') != std::string::npos || AsciiLower(label) == "localdomain";
}

bool ReadDomainContent(RecordFile& file, CookieDomainNode* node, time_t now, int depth, int& count)
{
    // The path part comes first in the file for every domain but the root, so it must be read up
    // to its end flag before the loop can look for child domains.
    if (node->Parent() && !ReadPathContent(file, &node->Paths(), KeepsCookiesOfTopLevel(*node), now, 0, count))
        return false;
    while (std::unique_ptr<RecordField> record = file.ReadRecord()) {
        if (record->GetTag() == TAG_DOMAIN_END)
            return true;
        // Any other record at this level is stepped over, so an unknown tag does not end the load.
        if (record->GetTag() != TAG_DOMAIN)
            continue;
        if (depth >= kMaxDepth)
            return false;
        record->ParseChildren(&file.GetFormat());
        const std::optional<std::string> label = ChildText(*record, TAG_DOMAIN_LABEL);
        CookieDomainNode* child = node->Child(label.value_or(""), true);
        if (!ReadDomainContent(file, child, now, depth + 1, count))
            return false;
    }
    return false;
}

// The older file: big-endian numbers and counted texts (16-bit length, then the bytes).
class OldCookieReader {
public:
    OldCookieReader(std::FILE* stream, time_t now) : m_stream(stream), m_now(now) {}

    bool Failed() const { return m_failed; }
    int Count() const { return m_count; }

    // A byte of 1 announces a domain: its label, its path content, then its child domains in the
    // same form. Any other byte ends the level.
    void ReadDomainLevel(CookieDomainNode* node, int version, int depth)
    {
        while (!m_failed && Byte() == 1) {
            std::string label = Text();
            if (m_failed || depth >= kMaxDepth) {
                m_failed = true;
                return;
            }
            const bool topLevel = !node->Parent();
            if (topLevel && AsciiLower(label) == "/localdomain/")
                label = "local";
            // Before version 1001 numeric top-level labels were written that no lookup uses.
            const bool dropped = topLevel && version < 1001 && !label.empty() &&
                std::isdigit(static_cast<unsigned char>(label[0])) && label.find('.') == std::string::npos;
            CookieDomainNode scratch;
            CookieDomainNode* child = dropped ? &scratch : node->Child(label, true);
            const bool keep = !dropped && KeepsCookiesOfTopLevel(*child);
            ReadNodeContent(&child->Paths(), version, keep, 0);
            ReadDomainLevel(child, version, depth + 1);
        }
    }

private:
    // The end of the file sets m_failed, and nothing resets it, so all the reading loops stop on
    // it.
    int Byte()
    {
        const int c = std::fgetc(m_stream);
        if (c == EOF)
            m_failed = true;
        return c;
    }

    std::string Text()
    {
        const int length = ReadUInt16BE(m_stream);
        // A length over the limit means that the position in the file is lost, so reading stops
        // instead of skipping the text.
        if (length > kMaxOldText) {
            m_failed = true;
            return std::string();
        }
        std::string text(static_cast<size_t>(length), '\0');
        if (length && std::fread(text.data(), 1, text.size(), m_stream) != text.size())
            m_failed = true;
        return text;
    }

    std::optional<std::string> OptionalText()
    {
        // The older file has no mark for an absent text, so an empty one is read as absent.
        std::string text = Text();
        if (text.empty())
            return std::nullopt;
        return text;
    }

    // A marker of 1 announces a cookie, 2 a child path, and anything else ends the node. All
    // cookies stand before the children: after the first 2, a 1 would end the node too.
    void ReadNodeContent(CookiePathNode* node, int version, bool keep, int depth)
    {
        int marker = Byte();
        while (!m_failed && marker == 1) {
            auto c = std::make_unique<StoredCookie>();
            // These reads follow the order of the fields in the file; none may be moved or left
            // out, or every later field shifts.
            c->name = Text();
            c->value = Text();
            c->expiry = static_cast<time_t>(ReadUInt32BE(m_stream));
            c->secure = Byte() != 0;
            c->lastUse = static_cast<time_t>(ReadUInt32BE(m_stream));
            // Files up to version 1001 have none of these fields, and their cookies keep the
            // defaults of StoredCookie.
            if (version > 1001) {
                c->version = ReadUInt16BE(m_stream) == 1 ? 1 : 0;
                c->hostOnly = Byte() != 0;
                Byte();  // not used
                c->comment = OptionalText();
                c->commentUrl = OptionalText();
                c->receivedDomain = OptionalText();
                c->receivedPath = OptionalText();
            }
            // Tested before filing, so a cookie cut off by the end of the file is not stored half
            // read.
            if (m_failed)
                return;
            if (keep && !c->name.empty() && !c->IsExpired(m_now) && !node->FindCookie(c->name)) {
                node->Cookies().push_back(std::move(c));
                ++m_count;
            }
            marker = Byte();
        }
        while (!m_failed && marker == 2) {
            const std::string label = Text();
            if (m_failed || depth >= kMaxDepth) {
                m_failed = true;
                return;
            }
            CookiePathNode* child = node->FindChild(label);
            if (!child)
                child = node->AddChild(label);
            ReadNodeContent(child, version, keep, depth + 1);
            marker = Byte();
        }
    }

    std::FILE* m_stream;
    time_t m_now;
    bool m_failed = false;
    // Cookies filed by this reader; ReadOldFile adds them to the store's total.
    int m_count = 0;
};

}  // namespace

void CookieStore::LoadCookies()
{
    if (m_loaded)
        return;
    LoadCookiesFrom(Directory());
}

void CookieStore::LoadCookiesFrom(const std::string& directory)
{
    // Set before reading, because ReadOldFile takes it back for a newer program's file. An empty
    // directory also leaves the store loaded, so it is not asked again.
    m_loaded = true;
    if (directory.empty())
        return;
    if (!ReadRecordFile(directory))
        ReadOldFile(directory);
    // Reading makes nodes for labels even when their cookies were expired or refused; the empty
    // ones go once no reader holds a pointer to them.
    m_root.PruneEmpty();
}

// False only when the file cannot be opened. A damaged file still gives true, so the older file is
// not read in its place.
bool CookieStore::ReadRecordFile(const std::string& directory)
{
    std::FILE* stream = OpenDataFile(directory.c_str(), kFileName, "rb");
    if (!stream)
        return false;
    RecordFile file;
    if (file.ReadHeader(stream)) {
        int count = 0;
        ReadDomainContent(file, &m_root, Now(), 0, count);
        // Added even when the reading stopped early, since the cookies filed until then are in the
        // tree.
        m_count += count;
    }
    if (file.IsDamaged())
        DamagedFile::Report(DataFilePath(directory.c_str(), kFileName));
    file.Close();
    return true;
}

void CookieStore::ReadOldFile(const std::string& directory)
{
    std::FILE* stream = OpenDataFile(directory.c_str(), kOldFileName, "rb");
    if (!stream)
        return;
    const int version = ReadUInt16BE(stream);
    if (version >= 8193) {
        m_loaded = false;  // a newer program's file: leave it and write none over it
        std::fclose(stream);
        return;
    }
    OldCookieReader reader(stream, Now());
    reader.ReadDomainLevel(&m_root, version, 0);
    m_count += reader.Count();
    std::fclose(stream);
}

// Having nothing to write counts as success. A store that was not loaded must not be saved,
// because its tree lacks the file's cookies and would replace them.
bool CookieStore::SaveCookies()
{
    if (!m_loaded)
        return true;
    const std::string directory = Directory();
    if (directory.empty())
        return true;
    return SaveCookiesTo(directory);
}

bool CookieStore::SaveCookiesTo(const std::string& directory)
{
    std::FILE* stream = OpenDataFile(directory.c_str(), kFileName, "wb");
    if (!stream) {
        qWarning("Cannot write the cookie file %s", Join(directory, kFileName).c_str());
        return false;
    }
    RecordFile file;
    // One time is used for the whole walk, so the choice of branches and the choice of cookies in
    // them agree.
    const bool written =
        file.WriteHeader(stream, kFileApplicationVersion, 1, 2) && WriteDomainNode(file, m_root, Now());
    // Close runs after a failed write as well, and its own result counts, since an error may show
    // only when the file is finished.
    const bool closed = file.Close();
    if (!written || !closed) {
        qWarning("Writing the cookie file %s failed; the old file is kept", Join(directory, kFileName).c_str());
        return false;
    }
    return true;
}
