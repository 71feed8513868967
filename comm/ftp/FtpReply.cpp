// comm/ftp/FtpReply.cpp
// FTP control-connection texts: complete replies found in the received bytes, PASV answers, commands.
#include "comm/ftp/FtpReply.h"

#include "url/names/UrlEscape.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The number at the start of the text, or 0; *digits gets its length.
int LeadingCode(std::string_view line, size_t* digits)
{
    size_t n = 0;
    int code = 0;
    // Nine digits at most keep the value within an int, 999999999 being the largest.
    while (n < line.size() && n < 9 && line[n] >= '0' && line[n] <= '9')
        code = code * 10 + (line[n++] - '0');
    *digits = n;
    return code;
}

}  // namespace

int FtpReply::ParseReplyCode()
{
    m_replyEnd = 0;
    for (;;) {
        if (m_text.size() < 4)
            return 0;
        const size_t firstEnd = m_text.find('\n');
        if (firstEnd == std::string::npos)
            return 0;
        size_t digits = 0;
        const int code = LeadingCode(m_text, &digits);
        if (code == 0) {
            // Not a reply line: dropped.
            m_text.erase(0, firstEnd + 1);
            continue;
        }
        // The reply ends at the first line (the first included) that starts with the code
        // followed by a blank.
        size_t lineStart = 0;
        // For "220-Hello" and then "220 Ready", the first line has a dash after the code, so the
        // search goes on; the second has the blank, and m_replyEnd then covers both lines. The
        // digit count must match too, so "0220 " does not end a 220 reply.
        while (lineStart < m_text.size()) {
            const size_t lineEnd = m_text.find('\n', lineStart);
            // m_replyEnd is still 0 here and the text stays whole, so the next call starts again
            // from the front with the new bytes.
            if (lineEnd == std::string::npos)
                return 0;
            const std::string_view line = std::string_view(m_text).substr(lineStart, lineEnd - lineStart);
            size_t lineDigits = 0;
            if (LeadingCode(line, &lineDigits) == code && lineDigits == digits && line.size() > digits &&
                line[digits] == ' ') {
                m_replyEnd = lineEnd + 1;
                return code;
            }
            lineStart = lineEnd + 1;
        }
        return 0;
    }
}

void FtpReply::DropReply()
{
    // Views obtained from Reply() are invalid from here on. Without a complete reply m_replyEnd is
    // 0 and nothing is removed.
    m_text.erase(0, m_replyEnd);
    m_replyEnd = 0;
}

void FtpReply::Clear()
{
    m_text.clear();
    m_replyEnd = 0;
}

std::string FtpReply::KeptText(std::string_view reply, int code)
{
    const std::string prefix = std::to_string(code);
    std::string kept;
    size_t at = 0;
    while (at < reply.size()) {
        size_t end = reply.find('\n', at);
        end = end == std::string_view::npos ? reply.size() : end + 1;
        if (end == reply.size())
            break;  // the final line is not kept
        std::string_view line = reply.substr(at, end - at);
        // Four characters are a three-digit code and its separator: "220-Hello" gives "Hello".
        // Lines without the code are kept whole, and the minimum covers a line shorter than four.
        if (line.substr(0, prefix.size()) == prefix)
            line.remove_prefix(std::min<size_t>(4, line.size()));
        kept += line;
        at = end;
    }
    return kept;
}

bool ParsePasvReply(std::string_view reply, uint8_t address[4], uint16_t* port)
{
    // In "227 Passive (1,2,3,4,19,137)." the end moves back past ")." and the beginning back to
    // just after "(", which leaves "1,2,3,4,19,137"; the 227 is never read as a number.
    size_t end = reply.size();
    while (end > 0 && !(reply[end - 1] >= '0' && reply[end - 1] <= '9'))
        --end;
    size_t begin = end;
    while (begin > 0 && ((reply[begin - 1] >= '0' && reply[begin - 1] <= '9') || reply[begin - 1] == ','))
        --begin;
    long numbers[6];
    int count = 0;
    size_t at = begin;
    while (count < 6 && at < end) {
        size_t digitsEnd = at;
        // The limit of six digits keeps strtol within a long; a longer run then fails at the comma
        // test or at the final end test.
        while (digitsEnd < end && reply[digitsEnd] >= '0' && reply[digitsEnd] <= '9' && digitsEnd - at < 6)
            ++digitsEnd;
        if (digitsEnd == at)
            return false;
        numbers[count++] = std::strtol(std::string(reply.substr(at, digitsEnd - at)).c_str(), nullptr, 10);
        at = digitsEnd;
        if (count < 6) {
            if (at >= end || reply[at] != ',')
                return false;
            ++at;
        }
    }
    // A seventh number leaves a comma unread, so the position is short of the end and the reply is
    // refused.
    if (count != 6 || at != end)
        return false;
    for (long n : numbers)
        if (n > 255)
            return false;
    // The high byte comes first: 19 * 256 + 137 = 5001. With both numbers at most 255 the result
    // cannot pass 65535.
    const uint16_t value = static_cast<uint16_t>(numbers[4] * 256 + numbers[5]);
    if (value == 0)
        return false;
    // The outputs are written only after every test, so a refused reply leaves them unchanged.
    for (int i = 0; i < 4; ++i)
        address[i] = static_cast<uint8_t>(numbers[i]);
    *port = value;
    return true;
}

bool ComposeFtpCommand(std::string* out, const char* command, std::string_view argument, bool decode)
{
    std::string value(argument);
    if (decode) {
        size_t length = value.size();
        UnescapeInPlace(value.data(), &length);
        value.resize(length);
    }
    // The test follows the decoding, so "%0A" is caught like a raw line feed. The explicit length
    // 3 keeps the NUL in the set searched for.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        return false;
    *out = command;
    if (!value.empty())
        *out += " " + value;
    *out += "\r\n";
    return true;
}
