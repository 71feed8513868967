// windows/history/GlobalHistory.cpp
// The global history list, its writer and its reader.
#include "windows/history/GlobalHistory.h"

#include "core/files/StdioFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Null and all-blank text both give an empty string, so Add can pass a null title straight in.
std::string Trimmed(const char* text)
{
    if (!text)
        return std::string();
    const std::string all = text;
    const size_t first = all.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return std::string();
    const size_t last = all.find_last_not_of(" \t\r\n\f\v");
    return all.substr(first, last - first + 1);
}

// A line of the file holds no line end: control bytes become blanks.
std::string LineText(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    }
    return out;
}

// End is a clean end for Read only before the first line of an entry; after one or two lines it
// counts as damage.
enum class LineRead {
    Ok,
    End,
    Damaged
};

// One line without its end; a line over the limit is damage.
LineRead ReadOneLine(StdioFile& file, std::vector<char>& buffer, std::string* line)
{
    const int status = file.ReadRawLine(buffer.data(), static_cast<int>(buffer.size()));
    if (status == StdioFile::EndOfFile)
        return LineRead::End;
    if (status != StdioFile::Ok)
        return LineRead::Damaged;
    // The writer ends every line: a line without its end was cut, is too long, or holds a
    // NUL (the read stopped short of its end).
    size_t n = std::strlen(buffer.data());
    // The empty case is tested first, since n - 1 would otherwise index before the buffer.
    if (n == 0 || buffer[n - 1] != '\n')
        return LineRead::Damaged;
    --n;
    if (n > 0 && buffer[n - 1] == '\r')
        --n;
    // The buffer has room for CR LF, so a line of 4097 bytes ended by a lone LF still fits it and
    // has to be refused here.
    if (n > static_cast<size_t>(GlobalHistory::kMaxLine))
        return LineRead::Damaged;
    line->assign(buffer.data(), n);
    return LineRead::Ok;
}

}  // namespace

// The cursor starts from the list's own end, which works because m_entries is declared, and so
// constructed, before m_cursor.
GlobalHistory::GlobalHistory(int maximum) : m_cursor(m_entries.end()), m_maximum(maximum > 0 ? maximum : 0)
{
}

GlobalHistory::~GlobalHistory() = default;

void GlobalHistory::Add(const char* address, const char* title, time_t when)
{
    if (!address || m_maximum == 0)
        return;
    std::string url = Trimmed(address);
    // One match is enough to look for: each Add removes the older entry of its address, so the
    // list holds no address twice.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->address == url) {
            m_entries.erase(it);
            break;
        }
    }
    // Room is made before the insertion: with a maximum of 3 and 3 entries, one goes and the new
    // one makes 3 again. A maximum of 0 has returned above, or this would pop an empty list.
    while (static_cast<int>(m_entries.size()) >= m_maximum)
        m_entries.pop_back();
    Entry entry;
    entry.title = Trimmed(title);
    entry.hasTitle = !entry.title.empty();
    entry.address = std::move(url);
    entry.time = when;
    m_entries.push_front(std::move(entry));
    // The erasures above may have removed the entry the cursor stood on, so it is set anew to a
    // living one.
    m_cursor = m_entries.begin();
}

const char* GlobalHistory::First()
{
    m_cursor = m_entries.begin();
    return m_cursor == m_entries.end() ? nullptr : m_cursor->address.c_str();
}

const char* GlobalHistory::Next()
{
    // An end iterator must not be advanced. Once the walk is over, Next keeps giving null until
    // First or Add sets the cursor.
    if (m_cursor == m_entries.end())
        return nullptr;
    ++m_cursor;
    return m_cursor == m_entries.end() ? nullptr : m_cursor->address.c_str();
}

const char* GlobalHistory::GetTitle() const
{
    return m_cursor != m_entries.end() && m_cursor->hasTitle ? m_cursor->title.c_str() : nullptr;
}

time_t GlobalHistory::GetTime() const
{
    return m_cursor != m_entries.end() ? m_cursor->time : 0;
}

bool GlobalHistory::Write(StdioFile& file) const
{
    bool ok = true;
    // Read puts each entry in front of those before it, so the order is reversed here: a list C,
    // B, A is written A, B, C and read back as C, B, A.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        char time[32];
        std::snprintf(time, sizeof time, "%ld", static_cast<long>(it->time));
        // The call stands before "&& ok", so the later lines are still written after one has
        // failed.
        ok = file.WriteString(LineText(it->title).c_str()) == 0 && ok;
        ok = file.WriteString(LineText(it->address).c_str()) == 0 && ok;
        ok = file.WriteString(time) == 0 && ok;
    }
    return ok;
}

GlobalHistory::ReadResult GlobalHistory::Read(const char* path)
{
    ReadResult result;
    StdioFile file;
    if (!path || !*path || file.Open(path, StdioFile::Read, 0, 1) != 0)
        return result;
    result.opened = true;
    // Room for the longest line, its CR LF and the NUL.
    std::vector<char> buffer(kMaxLine + 3, '\0');
    for (;;) {
        std::string lines[3];
        LineRead read = LineRead::Ok;
        int got = 0;
        for (; got < 3; ++got) {
            read = ReadOneLine(file, buffer, &lines[got]);
            if (read != LineRead::Ok)
                break;
        }
        if (got == 0 && read == LineRead::End)
            break;
        if (got < 3) {
            result.damaged = true;
            break;
        }
        const char* text = lines[2].c_str();
        char* end = nullptr;
        errno = 0;
        const long long seconds = std::strtoll(text, &end, 10);
        // Refused are a text without digits, one with a rest such as "12x", and a number outside
        // long, the type Write prints the time in.
        if (end == text || *end || errno == ERANGE || seconds < LONG_MIN || seconds > LONG_MAX) {
            result.damaged = true;
            break;
        }
        // Add drops repeated addresses and the oldest entries of a full list, so result.entries
        // can exceed Count().
        Add(lines[1].c_str(), lines[0].c_str(), static_cast<time_t>(seconds));
        ++result.entries;
    }
    return result;
}

void GlobalHistory::Clear()
{
    m_entries.clear();
    m_cursor = m_entries.end();
}
