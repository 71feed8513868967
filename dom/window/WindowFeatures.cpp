// dom/window/WindowFeatures.cpp
// The features text of a script's window.open: the size and the scroll-bar value of the new window.
#include "dom/window/WindowFeatures.h"

#include "dom/window/WindowObject.h"

#include <cctype>
#include <string>
#include <strings.h>

namespace {

// Turns the comma-separated features text into a size and a scroll-bar value. Parse cuts out one
// entry at a time, splits it at its first "=" and trims both halves, and Decimal judges the
// numbers. A malformed number becomes 0 instead of ending the parse, and a name given twice keeps
// its last value.
std::string Trimmed(const std::string& text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

// The whole text as a decimal number from 0 to limit, else -1.
long Decimal(const std::string& text, long limit)
{
    // Nine digits stay below 1000000000, so the sum fits even a 32-bit long. Leading zeros count
    // towards the nine.
    if (text.empty() || text.size() > 9)
        return -1;
    long value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value <= limit ? value : -1;
}

}  // namespace

WindowFeatures WindowFeatures::Parse(const char* text)
{
    WindowFeatures features;
    if (!text)
        return features;
    const std::string all(text);
    size_t start = 0;
    // The last entry ends at size, which sets start to size + 1 and stops the loop: "a=1" has size
    // 3 and leaves with start 4. After a trailing comma one empty entry is read and skipped.
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string entry = all.substr(start, end - start);
        start = end + 1;
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = Trimmed(entry.substr(0, equals));
        const std::string value = Trimmed(entry.substr(equals + 1));
        if (name.empty())
            continue;
        if (strcasecmp(name.c_str(), "width") == 0 || strcasecmp(name.c_str(), "height") == 0) {
            const long number = Decimal(value, WindowObject::kMaxOpenSide);
            (strcasecmp(name.c_str(), "width") == 0 ? features.width : features.height) =
                number < 0 ? 0 : static_cast<int>(number);
        } else if (strcasecmp(name.c_str(), "scrollbars") == 0) {
            // "scrollbars=" gives 1, "scrollbars=2" gives 2 and "scrollbars=no" gives 0. The bare
            // word has no "=" and was skipped above, so the default 1 stays.
            if (value.empty() || strcasecmp(value.c_str(), "yes") == 0) {
                features.scrollbars = 1;
            } else {
                const long number = Decimal(value, 999999999);
                features.scrollbars = number < 0 ? 0 : static_cast<int>(number);
            }
        }
    }
    return features;
}
