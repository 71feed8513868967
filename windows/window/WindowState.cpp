// windows/window/WindowState.cpp
// A window's record of the saved-windows file: written in the current version, read in every version since 1005.
#include "core/files/DataFile.h"
#include "core/prefs/Prefs.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocHistoryEntry.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr int kHttpPost = 1;
constexpr int kExtraTextRoom = 32767;
constexpr int kTextRoom = kMaxCountedString + 1;

// Reads big-endian fields and remembers when the stream ended or failed: every later read
// gives 0, and the caller keeps only what was read before.
class RecordReader {
public:
    // Borrows the stream without closing it. A record has no length field, so the caller must read
    // each field in file order and at the right width for its version.
    explicit RecordReader(std::FILE* stream) : m_stream(stream) {}

    uint8_t Byte() { return Checked(ReadByte(m_stream)); }
    uint16_t Short() { return Checked(ReadUInt16BE(m_stream)); }
    uint32_t Word() { return Checked(ReadUInt32BE(m_stream)); }
    // Version-dependent sizes: a 16-bit value before 1010, else 32 bits.
    uint32_t ShortOrWord(bool wide) { return wide ? Word() : Short(); }
    // Reads the bytes one at a time instead of seeking, so that a file ending inside the gap is
    // noticed.
    void Skip(int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            Byte();
    }
    // Unlike the number readers, this can return part of a text after a failed read, so test Ok()
    // before using the result. A negative length gives an empty string.
    std::string Text(int room)
    {
        std::vector<char> buffer(static_cast<size_t>(room), '\0');
        const int length = ReadCountedString(buffer.data(), room, m_stream);
        Check();
        return std::string(buffer.data(), static_cast<size_t>(std::max(0, length)));
    }
    bool Ok() const { return m_ok; }

private:
    template <typename T>
    T Checked(T value)
    {
        Check();
        return m_ok ? value : T(0);
    }
    void Check()
    {
        // The end flag rises only when a read goes past the last byte, so a record ending exactly
        // at the end of the file still counts as whole. Once m_ok is false it stays false.
        if (std::feof(m_stream) || std::ferror(m_stream))
            m_ok = false;
    }

    std::FILE* m_stream;
    bool m_ok = true;
};

bool KeptOutOfHistories(UrlRecord* record)
{
    return record->GetFlag(URL_FLAG_PRIVATE_A) || record->GetFlag(URL_FLAG_PRIVATE_B);
}

}  // namespace

// Field order and widths must match what ReadState expects for the current version; a changed
// field needs a new version number and a branch there.
bool Window::WriteState(std::FILE* stream)
{
    WriteUInt32BE(static_cast<uint32_t>(m_id), stream);
    WriteByte(m_showScrollbars ? 1 : 0, stream);
    WriteByte(m_showWindowToolbars ? 1 : 0, stream);
    // Fixed filler: ReadState skips these five bytes and the three words after them.
    for (uint8_t value : {0, 0, 1, 0, 0})
        WriteByte(value, stream);
    for (int i = 0; i < 3; ++i)
        WriteUInt32BE(0, stream);
    WriteUInt32BE(static_cast<uint32_t>(m_linkTargetWindow), stream);
    for (int value : m_geometry)
        WriteUInt16BE(static_cast<uint16_t>(value), stream);
    WriteByte(static_cast<uint8_t>(m_showState), stream);
    WriteByte(static_cast<uint8_t>((m_showImages ? 1 : 0) | (m_loadImages ? 2 : 0)), stream);
    WriteByte(0, stream);
    WriteUInt16BE(m_scale, stream);
    WriteByte(static_cast<uint8_t>(m_documentMode), stream);
    WriteByte(0, stream);
    WriteUInt32BE(0, stream);
    WriteCountedString(m_extraText.c_str(), stream);

    if (m_manager) {
        // The history up to the first address kept out of histories; entries without a
        // document or a name are left out and not counted, so the count always says how
        // many entries follow.
        std::vector<DocHistoryEntry*> written;
        for (DocHistoryEntry* entry = m_manager->FirstEntry(); entry; entry = entry->Next()) {
            UrlRecord* record = entry->GetUrl().GetRep();
            if (KeptOutOfHistories(record))
                break;
            if (!entry->GetDocument() || !*record->Name(URL_NAME_FULL))
                continue;
            written.push_back(entry);
            // The count is stored in 16 bits, so the list stops at 65535 entries.
            if (written.size() == 0xFFFF)
                break;
        }
        const int count = static_cast<int>(written.size());
        WriteUInt16BE(static_cast<uint16_t>(count), stream);
        // Keeps the position within the entries written: with five entries and a private third
        // one, count is 2 and a current position of 4 is saved as 2.
        WriteUInt16BE(static_cast<uint16_t>(std::clamp(m_historyCurrent, 0, count)), stream);
        for (DocHistoryEntry* entry : written) {
            // Without the password, with the fragment: a fragment entry comes back at its place.
            WriteCountedString(entry->GetUrl().GetNameWithAnchor(URL_NAME_NO_PASSWORD), stream);
            // ReadState takes this byte as its form flag; zero means that no form text follows the
            // address.
            WriteByte(0, stream);
            WriteByte(static_cast<uint8_t>(entry->GetDocument()->GetKind()), stream);
            WriteCountedString(entry->GetTitle(), stream);
        }
    }
    // A stream's error flag stays set, so one test here covers all the writes above.
    return !std::ferror(stream);
}

// Reads one record, leaving the stream at the next. False means the record was cut: a cut before
// the history count leaves the window's settings unchanged, a later one keeps the settings and the
// entries already added.
bool Window::ReadState(std::FILE* stream, int version, bool restore, int* savedId)
{
    RecordReader in(stream);
    const uint32_t id = in.ShortOrWord(version >= 1010);
    // Set before the first failure return, so the caller gets an id even from a cut record, or 0
    // if the id itself was unreadable or too large.
    if (savedId)
        *savedId = in.Ok() && id <= INT_MAX ? static_cast<int>(id) : 0;
    const uint8_t scrollbars = in.Byte();
    const uint8_t toolbars = version >= 1006 ? in.Byte() : (m_showWindowToolbars ? 1 : 0);
    in.Skip(version >= 1013 ? 5 : version >= 1009 ? 4 : version >= 1008 ? 3 : 0);
    for (int i = 0; i < 3; ++i)
        in.ShortOrWord(version >= 1010);
    const uint32_t linkTarget = version >= 1011 ? in.Word() : 0;
    int geometry[4];
    // The cast restores the sign lost in writing: -8 is stored as 0xFFF8 and comes back as -8, not
    // 65528.
    for (int& value : geometry)
        value = static_cast<int16_t>(in.Short());
    const uint8_t showState = in.Byte();
    const uint8_t imageBits = in.Byte();
    in.Byte();
    const uint16_t zoom = in.Short();
    int documentMode = m_documentMode;
    if (version >= 1012) {
        const uint8_t mode = in.Byte();
        // Versions 1012 and 1013 stored the opposite sense, so 0 becomes 1 and anything else 0.
        // Later versions store the mode itself; older ones have none and keep the window's current
        // mode.
        documentMode = (version == 1012 || version == 1013) ? (mode == 0 ? 1 : 0) : mode;
        in.Byte();
        in.Word();
    }
    const std::string extra = in.Text(kExtraTextRoom);
    if (!in.Ok())
        return false;

    m_showScrollbars = scrollbars != 0;
    m_showWindowToolbars = toolbars != 0;
    // A negative id was written as a large unsigned word, for example -1 as 0xFFFFFFFF, and
    // becomes 0 here.
    m_linkTargetWindow = linkTarget <= INT_MAX ? static_cast<int>(linkTarget) : 0;
    std::copy(std::begin(geometry), std::end(geometry), std::begin(m_geometry));
    m_showState = showState;
    // Loading images without showing them counts as showing them.
    SetImageMode((imageBits & 2) ? 3 : (imageBits & 1) ? 2 : 1);
    SetScale(zoom);
    SetDocumentMode(documentMode);
    m_extraText = extra;

    const int count = in.Short();
    const int current = in.Short();
    if (!in.Ok())
        return false;
    m_historyMaximum = count;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, even when count is 0.
    m_historyCurrent = std::clamp(current, m_historyMinimum, std::max(m_historyMinimum, m_historyMaximum));
    if (current != 0)
        m_historyNumberAllocated = true;

    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    const bool skipHistory = restore && prefs && prefs->GetStartupType() != 0;
    // Entries that won't be used are still read in full, since the next window's record starts
    // right after them. Each entry keeps its number from the file, so a skipped one doesn't shift
    // those after it against m_historyCurrent.
    for (int number = 1; number <= count; ++number) {
        const std::string address = in.Text(kTextRoom);
        const uint8_t hasForm = in.Byte();
        const std::string form = hasForm ? in.Text(kTextRoom) : std::string();
        const uint8_t kind = in.Byte();
        const std::string title = in.Text(kTextRoom);
        // From 1007 on, entries of this kind carry ten more bytes, which are read and dropped to
        // reach the next entry.
        if (version >= 1007 && kind == 3) {
            in.Word();
            for (int i = 0; i < 3; ++i)
                in.Short();
        }
        if (!in.Ok())
            return false;
        if (address.empty() || skipHistory || !registry || !m_manager)
            continue;
        Url url;
        if (hasForm) {
            // A form answer is asked for again with its data, in a record of its own.
            url = registry->GetResolvedUrl(nullptr, address.c_str(), true);
            if (!url.IsEmpty()) {
                url.GetRep()->SetHttpMethod(kHttpPost);
                url.GetRep()->SetHttpData(form.c_str(), true, false);
            }
        } else {
            url = registry->GetUrl(address.c_str());
        }
        if (!url.IsEmpty())
            m_manager->AddHistoryEntry(url, kind != kPlainDocument, number, title.empty() ? nullptr : title.c_str());
    }
    return true;
}
