// ssl/certs/CertificateText.cpp
// Name parts, object identifier arcs, serial texts and validity dates of certificates.
#include "ssl/certs/CertificateText.h"

#include <openssl/err.h>
#include <openssl/objects.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Turns certificate fields as OpenSSL holds them into printable text, and dates also into seconds.
// A name is taken entry by entry: its value is escaped, then stored in a slot of the part list
// chosen by the entry's type, with the identifier's arcs as title when OpenSSL has no name for it.
// Both date functions use one strict parser and so refuse the same inputs, one with a fixed
// message and the other with false. The OpenSSL objects are only read, and no state is kept
// between calls.
void SetPart(SSLVectorList16& parts, uint32_t index, const std::string& text)
{
    parts.Item(index).AssignBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

// Returns a copy, so NameParts can build a new value from it and then overwrite the same slot.
std::string PartText(const SSLVectorList16& parts, uint32_t index)
{
    const SSLByteVector16& part = parts.Item(index);
    return std::string(reinterpret_cast<const char*>(part.Bytes()), part.Length());
}

// The zeros matter for the optional parts: a time without seconds keeps second at 0.
struct DateFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool gmt = false;
};

// Checks no bounds, so the caller must know that count bytes are there. Signs and blanks are
// refused, and after a failure value may hold the digits read so far.
bool Digits(const char* text, size_t count, int& value)
{
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// UTCTime YYMMDDHHMM[SS] or GeneralizedTime YYYYMMDDHHMM[SS[.fff]], then Z, +hhmm, -hhmm or nothing.
bool ParseDate(const ASN1_TIME* time, DateFields& f)
{
    if (!time)
        return false;
    const int type = ASN1_STRING_type(time);
    const char* text = reinterpret_cast<const char*>(ASN1_STRING_get0_data(time));
    // The text is taken by its length, and each optional part below is checked against it before
    // being read.
    size_t length = static_cast<size_t>(ASN1_STRING_length(time));
    if (!text || (type != V_ASN1_UTCTIME && type != V_ASN1_GENERALIZEDTIME))
        return false;
    size_t at = 0;
    if (type == V_ASN1_UTCTIME) {
        // Ten characters cover YYMMDDHHMM, so the fixed fields after the year can be read without
        // further length checks; the 12 of the other form do the same for its four-digit year.
        if (length < 10 || !Digits(text, 2, f.year))
            return false;
        f.year += f.year < 70 ? 2000 : 1900;
        at = 2;
    } else {
        if (length < 12 || !Digits(text, 4, f.year))
            return false;
        at = 4;
    }
    if (!Digits(text + at, 2, f.month) || !Digits(text + at + 2, 2, f.day) || !Digits(text + at + 4, 2, f.hour) ||
        !Digits(text + at + 6, 2, f.minute))
        return false;
    at += 8;
    // Seconds are read only when two characters are left. A single stray digit is not taken here
    // and fails the final length check.
    if (length >= at + 2 && text[at] >= '0' && text[at] <= '9') {
        if (!Digits(text + at, 2, f.second))
            return false;
        at += 2;
        // A fraction needs at least one digit after the point; it is checked for form and then
        // dropped, as the fields hold whole seconds.
        if (type == V_ASN1_GENERALIZEDTIME && at < length && text[at] == '.') {
            ++at;
            const size_t start = at;
            while (at < length && text[at] >= '0' && text[at] <= '9')
                ++at;
            if (at == start)
                return false;
        }
    }
    if (at < length && text[at] == 'Z') {
        f.gmt = true;
        ++at;
    } else if (at < length && (text[at] == '+' || text[at] == '-')) {
        int offset = 0;
        if (length < at + 5 || !Digits(text + at + 1, 4, offset))
            return false;
        at += 5;
    }
    // Everything must have been consumed, so trailing characters make the date invalid.
    if (at != length)
        return false;
    // The month range is what lets Date and DateSeconds use month - 1 without a check. Day 31
    // passes in every month, and second 60 admits a leap second. Digits yields no negative values,
    // so hours and minutes need no lower bound.
    return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 && f.hour <= 23 && f.minute <= 59 &&
        f.second <= 60;
}

}  // namespace

std::string CertificateText::Escape(const unsigned char* bytes, size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        // Bytes outside printable ASCII become \x and two hex digits, so a line feed shows as
        // \x0A. No zero byte or line break reaches the result, which keeps a value on one line.
        if (c < 32 || c > 126) {
            text += "\\x";
            text += digits[c >> 4];
            text += digits[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

std::string CertificateText::ObjectArcs(const ASN1_OBJECT* object)
{
    const unsigned char* bytes = object ? OBJ_get0_data(object) : nullptr;
    const size_t length = object ? OBJ_length(object) : 0;
    if (!bytes || length == 0)
        return {};
    std::string text = std::to_string(bytes[0] / 40) + " " + std::to_string(bytes[0] % 40);
    // Later arcs are in base 128, seven bits a byte, with the high bit set on all but the last
    // byte. 86 48 gives 6, then 6 * 128 + 72 = 840.
    unsigned long long arc = 0;
    for (size_t i = 1; i < length; ++i) {
        // Tested before the shift, which would otherwise push the top bits out and show a wrong
        // number; the arcs finished so far are kept, followed by "?".
        if (arc > (~0ULL >> 7))
            return text + " ?";
        arc = (arc << 7) | (bytes[i] & 0x7F);
        if (!(bytes[i] & 0x80)) {
            text += " " + std::to_string(arc);
            arc = 0;
        }
    }
    return text;
}

void CertificateText::NameParts(const X509_NAME* name, SSLVectorList16& parts)
{
    const int count = name ? X509_NAME_entry_count(name) : 0;
    parts.Resize(0);
    // Slots 0 to 4 are fixed: common name, organization, unit, locality, and state with country.
    // The others start at 5, and since every entry might be one of those, count + 5 is always
    // enough.
    parts.Resize(static_cast<uint32_t>(count) + 5);
    // If the list did not reach its size, the slots must not be indexed; the caller gets an empty
    // list.
    if (parts.Count() != static_cast<uint32_t>(count) + 5) {
        parts.Resize(0);
        return;
    }
    uint32_t nextOther = 5;
    for (int i = 0; i < count; ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT* object = X509_NAME_ENTRY_get_object(entry);
        const ASN1_STRING* data = X509_NAME_ENTRY_get_data(entry);
        const std::string value = Escape(ASN1_STRING_get0_data(data), static_cast<size_t>(ASN1_STRING_length(data)));
        const int nid = OBJ_obj2nid(object);
        switch (nid) {
        case NID_commonName:
            // A repeated entry overwrites its slot, so the last common name stays; the next three
            // cases work the same way.
            SetPart(parts, 0, value);
            break;
        case NID_organizationName:
            SetPart(parts, 1, value);
            break;
        case NID_organizationalUnitName:
            SetPart(parts, 2, value);
            break;
        case NID_localityName:
            SetPart(parts, 3, value);
            break;
        case NID_stateOrProvinceName:
        case NID_countryName: {
            // State and country share a slot and may come in either order. "Bavaria" then "DE", or
            // "DE" then "Bavaria", both end as "Bavaria, DE".
            const std::string held = PartText(parts, 4);
            if (held.empty())
                SetPart(parts, 4, value);
            else if (nid == NID_stateOrProvinceName)
                SetPart(parts, 4, value + ", " + held);
            else
                SetPart(parts, 4, held + ", " + value);
            break;
        }
        default: {
            // The title is the long name, else the short name, else the arcs, as in "Unknown field
            // 1 2 840".
            std::string title;
            if (nid != NID_undef && OBJ_nid2ln(nid))
                title = OBJ_nid2ln(nid);
            else if (nid != NID_undef && OBJ_nid2sn(nid))
                title = OBJ_nid2sn(nid);
            else
                title = "Unknown field " + ObjectArcs(object);
            SetPart(parts, nextOther++, title + ": " + value);
            break;
        }
        }
    }
}

std::string CertificateText::Serial(const ASN1_INTEGER* serial)
{
    if (!serial)
        return {};
    uint64_t value = 0;
    // A value that fits 64 bits is shown in decimal; a longer one fails the conversion and goes on
    // to the hex form.
    if (ASN1_STRING_type(serial) == V_ASN1_INTEGER && ASN1_INTEGER_get_uint64(&value, serial) == 1) {
        char text[32];
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
        return text;
    }
    // A failed conversion leaves an entry in OpenSSL's error queue, which a later, unrelated check
    // on this thread could take for its own failure.
    ERR_clear_error();
    static const char digits[] = "0123456789ABCDEF";
    const unsigned char* bytes = ASN1_STRING_get0_data(serial);
    const size_t length = static_cast<size_t>(ASN1_STRING_length(serial));
    std::string hex;
    std::string text;
    // Up to 35 bytes stay on one line after "0x". 40 bytes give a row of 70 digits and one of 10,
    // each indented on a new line and without "0x"; the first row starts with a break too.
    const bool lines = length > 35;
    for (size_t i = 0; i < length; ++i) {
        if (lines && i % 35 == 0)
            text += "\r\n    ";
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return lines ? text : "0x" + text;
}

std::string CertificateText::Date(const ASN1_TIME* time)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    DateFields f;
    if (!ParseDate(time, f))
        return "Bad time value";
    char text[64];
    // A UTCTime of 250307090500Z reads "Mar  7 09:05:00 2025 GMT": the day is padded with a blank,
    // and GMT is added only when the time ended in Z.
    std::snprintf(text, sizeof text, "%s %2d %02d:%02d:%02d %d%s", months[f.month - 1], f.day, f.hour, f.minute,
                  f.second, f.year, f.gmt ? " GMT" : "");
    return text;
}

// On failure seconds is left as it was, so the caller must check the result first.
bool CertificateText::DateSeconds(const ASN1_TIME* time, long long& seconds)
{
    DateFields f;
    if (!ParseDate(time, f))
        return false;
    std::tm tm {};
    // The tm structure counts years from 1900 and months from 0.
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // Unlike mktime, timegm does not apply the machine's time zone. It also carries over days a
    // month does not have: 31 February 2025 becomes 3 March.
    seconds = static_cast<long long>(timegm(&tm));
    return true;
}
