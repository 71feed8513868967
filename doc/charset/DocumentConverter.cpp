// doc/charset/DocumentConverter.cpp
// The converter of one document's data: it chooses the character set, then converts.
#include "doc/charset/DocumentConverter.h"

#include "doc/charset/CharsetNames.h"
#include "doc/charset/CharsetScanners.h"
#include "doc/charset/IconvConverter.h"
#include "doc/charset/PassThroughConverter.h"
#include "doc/charset/Utf8ToLatin1Converter.h"

#include <strings.h>

// Chooses a converter for a document's character set and runs the document through it. While
// m_inner is null, DocumentConverter gathers the first bytes in m_held; Choose then scans them,
// falls back to m_default, and sets m_inner and m_charset through CreateConverterFor, whose last
// resort is the pass-through converter. From then on Convert empties m_held through DrainHeld,
// over several calls if the output is small, before it gives new input to m_inner, so the bytes
// keep their order. Flush comes last and makes the choice itself when the data was shorter than
// kHoldSize.
std::unique_ptr<InputConverter> CreateConverterFor(const char* charset, std::string* usedName)
{
    const std::string canonical = IsUsableCharsetName(charset) ? GetCanonicalCharset(charset) : std::string();
    if (canonical == "utf-8") {
        if (usedName)
            *usedName = canonical;
        return std::make_unique<Utf8ToLatin1Converter>();
    }
    if (!canonical.empty() && strcasecmp(canonical.c_str(), "iso-8859-1") != 0 &&
        strcasecmp(canonical.c_str(), "us-ascii") != 0) {
        if (std::unique_ptr<IconvConverter> converter = IconvConverter::Create(canonical.c_str())) {
            if (usedName)
                *usedName = canonical;
            return converter;
        }
    }
    if (usedName)
        *usedName = strcasecmp(canonical.c_str(), "us-ascii") == 0 ? "us-ascii" : "iso-8859-1";
    return std::make_unique<PassThroughConverter>();
}

DocumentConverter::DocumentConverter(Scanner scanner, const std::string& charset)
    : m_scanner(scanner),
      m_default(charset)
{
    // Without a scanner there is nothing to wait for, so m_inner exists from the start and Convert
    // holds nothing.
    if (m_scanner == Scanner::None)
        Choose();
}

void DocumentConverter::Choose()
{
    std::string name;
    if (m_scanner == Scanner::Meta)
        name = GetMetaCharset(m_held.data(), m_held.size());
    else if (m_scanner == Scanner::Css)
        name = GetCssCharset(m_held.data(), m_held.size());
    if (name.empty())
        name = m_default;
    m_inner = CreateConverterFor(name.c_str(), &m_charset);
}

size_t DocumentConverter::DrainHeld(char* output, size_t capacity)
{
    size_t written = 0;
    while (m_heldUsed < m_held.size() && written < capacity) {
        size_t taken = 0;
        written += m_inner->Convert(m_held.data() + m_heldUsed, m_held.size() - m_heldUsed, output + written,
                                    capacity - written, taken);
        // No input taken means no progress is possible now; stopping avoids an endless loop and
        // leaves the rest held.
        if (!taken)
            break;
        m_heldUsed += taken;
    }
    // Once drained, the memory is freed and both size and m_heldUsed are 0, which later calls read
    // as nothing left to drain.
    if (m_heldUsed >= m_held.size()) {
        m_held.clear();
        m_held.shrink_to_fit();
        m_heldUsed = 0;
    }
    return written;
}

size_t DocumentConverter::Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed)
{
    size_t used = 0;
    if (!m_inner) {
        // With 1000 bytes held and a chunk of 100, 24 are taken to reach 1024 and the choice is
        // made; the other 76 can go straight to m_inner.
        const size_t room = kHoldSize - m_held.size();
        used = length < room ? length : room;
        m_held.append(input, used);
        if (m_held.size() < kHoldSize) {
            consumed = used;
            return 0;
        }
        Choose();
    }
    size_t written = DrainHeld(output, capacity);
    // While held bytes remain, new input must wait or it would overtake them. Only the bytes moved
    // into m_held are reported as consumed.
    if (m_heldUsed < m_held.size() || used >= length) {
        consumed = used;
        return written;
    }
    size_t taken = 0;
    written += m_inner->Convert(input + used, length - used, output + written, capacity - written, taken);
    consumed = used + taken;
    return written;
}

size_t DocumentConverter::Flush(char* output, size_t capacity)
{
    if (!m_inner)
        Choose();
    size_t written = DrainHeld(output, capacity);
    // The output is too small for the held bytes, so m_inner is not flushed yet; another Flush
    // goes on from m_heldUsed.
    if (m_heldUsed < m_held.size())
        return written;
    return written + m_inner->Flush(output + written, capacity - written);
}
