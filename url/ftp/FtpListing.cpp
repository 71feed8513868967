// url/ftp/FtpListing.cpp
// The lines of an FTP directory listing collected as they arrive and parsed into directory entries.
#include "url/ftp/FtpListing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The fields that the forms scan.
struct ListingFields {
    char kind = 0;
    unsigned long size = 0;
    char month[4] = {};
    unsigned monthNumber = 0;
    unsigned day = 0;
    unsigned year = 0;
    unsigned hours = 0;
    int minutes = 0;
    unsigned seconds = 0;
    int links = 0;
    char word[101] = {};
    char name[FtpListing::kMaxName + 1] = {};
    bool hasYear = true;
    bool dosForm = false;
};

// Tries the forms in their order; the number of the first whose scan assigns all its
// fields, or 0.
int ScanForms(const char* line, ListingFields& f)
{
    // Unix long listings: permissions (the kind is their first letter), link count, owner,
    // group (missing in some), size, month name, day, then a year, a time or both.
    if (std::sscanf(line, " %c%*s %*s %*s %*s %lu %3s %u %u %u:%u:%u %4000[^\r\n]", &f.kind, &f.size, f.month, &f.day,
                    &f.year, &f.hours, &f.minutes, &f.seconds, f.name) == 9)
        return 1;
    f.seconds = 0;
    if (std::sscanf(line, " %c%*s %*s %*s %*s %lu %3s %u %u %u:%u %4000[^\r\n]", &f.kind, &f.size, f.month, &f.day,
                    &f.year, &f.hours, &f.minutes, f.name) == 8)
        return 2;
    if (std::sscanf(line, " %c%*s %*s %*s %lu %3s %u %u %u:%u:%u %4000[^\r\n]", &f.kind, &f.size, f.month, &f.day,
                    &f.year, &f.hours, &f.minutes, &f.seconds, f.name) == 9)
        return 3;
    f.hasYear = false;
    if (std::sscanf(line, " %c%*s %*s %*s %*s %lu %3s %u %u:%d:%u %4000[^\r\n]", &f.kind, &f.size, f.month, &f.day,
                    &f.hours, &f.minutes, &f.seconds, f.name) == 8)
        return 4;
    if (std::sscanf(line, " %c%*s %*s %*s %lu %3s %u %u:%d:%u %4000[^\r\n]", &f.kind, &f.size, f.month, &f.day,
                    &f.hours, &f.minutes, &f.seconds, f.name) == 8)
        return 5;
    f.seconds = 0;
    if (std::sscanf(line, " %c%*s %*s %*s %*s %lu %3s %u %u:%d %4000[^\r\n]", &f.kind, &f.size, f.month, &f.day,
                    &f.hours, &f.minutes, f.name) == 7)
        return 6;
    if (std::sscanf(line, " %c%*s %*s %*s %lu %3s %u %u:%d %4000[^\r\n]", &f.kind, &f.size, f.month, &f.day, &f.hours,
                    &f.minutes, f.name) == 7)
        return 7;
    // MS-DOS and Windows NT servers: day.month.year or month-day-year, a time whose AM or
    // PM mark is skipped, then <DIR> or the size.
    f.hasYear = true;
    f.dosForm = true;
    if (std::sscanf(line, "%u.%u.%u %u:%d%*s %100s %4000[^\r\n]", &f.day, &f.monthNumber, &f.year, &f.hours, &f.minutes,
                    f.word, f.name) == 7)
        return 8;
    if (std::sscanf(line, "%u-%u-%u %u:%d%*s %100s %4000[^\r\n]", &f.monthNumber, &f.day, &f.year, &f.hours, &f.minutes,
                    f.word, f.name) == 7)
        return 9;
    f.dosForm = false;
    f.hours = 0;
    f.minutes = 0;
    if (std::sscanf(line, " %c%*s %d %*s %*s %lu %3s %u %u %4000[^\r\n]", &f.kind, &f.links, &f.size, f.month, &f.day,
                    &f.year, f.name) == 7)
        return 10;
    if (std::sscanf(line, " %c%*s %*s %*s %lu %3s %u %u %4000[^\r\n]", &f.kind, &f.size, f.month, &f.day, &f.year,
                    f.name) == 6)
        return 11;
    if (std::sscanf(line, " %c%*s %*s %lu %3s %u %u %4000[^\r\n]", &f.kind, &f.size, f.month, &f.day, &f.year,
                    f.name) == 6)
        return 12;
    return 0;
}

int MonthOfName(const char* name)
{
    for (int i = 0; i < 12; ++i)
        if (strcasecmp(name, kMonths[i]) == 0)
            return i + 1;
    return 0;
}

uint32_t ClampSize(unsigned long long size)
{
    return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

FtpListing::FtpListing(size_t capacity, time_t now) : m_text(std::max<size_t>(capacity, 2) + 1), m_now(now)
{
    m_entries.reserve(64);
}

bool FtpListing::ParseListing(const char* text, size_t length, DirectoryEntry* entry, time_t now, int* formOut)
{
    const std::string line(text, length);
    auto fields = std::make_unique<ListingFields>();
    ListingFields& f = *fields;
    const int form = ScanForms(line.c_str(), f);
    if (formOut)
        *formOut = form;
    if (!form)
        return false;

    DirectoryEntry e;
    if (f.dosForm) {
        // A size word of digits, blanks and commas is a file; anything else (<DIR>) a directory.
        const bool file = std::strspn(f.word, " 0123456789,") == std::strlen(f.word);
        e.kind = file ? DIRECTORY_ENTRY_FILE : DIRECTORY_ENTRY_DIRECTORY;
        if (file) {
            unsigned long long size = 0;
            for (const char* p = f.word; *p; ++p)
                if (*p >= '0' && *p <= '9')
                    size = std::min(size * 10 + static_cast<unsigned>(*p - '0'), 0x1FFFFFFFFull);
            e.size = ClampSize(size);
        }
    } else {
        e.kind = f.kind == 'd' ? DIRECTORY_ENTRY_DIRECTORY
            : f.kind == 'l'    ? DIRECTORY_ENTRY_LINK
                               : DIRECTORY_ENTRY_FILE;
        e.size = ClampSize(f.size);
    }

    unsigned month = f.dosForm ? f.monthNumber : static_cast<unsigned>(MonthOfName(f.month));
    if (!f.dosForm && month == 0)
        return false;
    // A month number outside 1-12 would spill into the year bits.
    month = std::clamp(month, 1u, 12u);

    unsigned year = f.year;
    if (!f.hasYear) {
        // Listings leave out the year of entries of the last twelve months: the current
        // UTC year, or the year before for a month still to come.
        struct tm fields {};
        gmtime_r(&now, &fields);
        year = static_cast<unsigned>(fields.tm_year + 1900);
        if (month > static_cast<unsigned>(fields.tm_mon + 1))
            --year;
    } else if (year < 50) {
        year += 2000;
    } else if (year < 1900) {
        year += 1900;
    }
    year = std::clamp(year, 1980u, 1980u + 127u);
    const unsigned day = std::min(f.day, 31u);
    e.dosDate = static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);

    const unsigned hours = std::min(f.hours, 23u);
    const unsigned minutes = static_cast<unsigned>(std::clamp(f.minutes, 0, 59));
    const unsigned seconds = std::min(f.seconds, 59u);
    e.dosTime = static_cast<uint16_t>(hours << 11 | minutes << 5 | seconds / 2);

    std::string name = f.name;
    if (e.kind == DIRECTORY_ENTRY_LINK) {
        const size_t arrow = name.find("->");
        if (arrow != std::string::npos)
            name.resize(arrow);
    }
    if (name == "..")
        return false;
    size_t begin = 0;
    size_t end = name.size();
    while (begin < end && IsBlank(name[begin]))
        ++begin;
    while (end > begin && IsBlank(name[end - 1]))
        --end;
    if (begin == end)
        return false;  // nothing to link to
    e.name = name.substr(begin, end - begin);
    *entry = std::move(e);
    return true;
}

char* FtpListing::Space(size_t* room)
{
    const size_t capacity = m_text.size() - 1;
    if (m_held >= capacity) {
        // A line longer than the buffer: what is held goes, and so does the rest of the
        // line when it comes.
        m_held = 0;
        m_skipping = true;
        ++m_dropped;
    }
    *room = capacity - m_held;
    return m_text.data() + m_held;
}

void FtpListing::Added(size_t length)
{
    m_held += std::min(length, m_text.size() - 1 - m_held);
    m_text[m_held] = '\0';
    ParseBufferedLines();
}

void FtpListing::Take(const char* data, size_t length)
{
    while (length > 0) {
        size_t room = 0;
        char* space = Space(&room);
        const size_t n = std::min(room, length);
        std::memcpy(space, data, n);
        Added(n);
        data += n;
        length -= n;
    }
}

void FtpListing::ParseBufferedLines()
{
    char* text = m_text.data();
    size_t at = 0;
    while (at < m_held) {
        char* feed = static_cast<char*>(std::memchr(text + at, '\n', m_held - at));
        if (!feed)
            break;
        const size_t lineEnd = static_cast<size_t>(feed - text) + 1;
        if (m_skipping) {
            m_skipping = false;
        } else if (Full()) {
            ++m_dropped;
        } else {
            DirectoryEntry entry;
            if (ParseListing(text + at, lineEnd - at, &entry, m_now))
                m_entries.push_back(std::move(entry));
        }
        at = lineEnd;
        while (at < m_held && (text[at] == '\r' || text[at] == '\n'))
            ++at;
    }
    if (m_skipping && at < m_held) {
        // The rest of a dropped line: nothing of it is kept.
        at = m_held;
    }
    std::memmove(text, text + at, m_held - at);
    m_held -= at;
    text[m_held] = '\0';
}
