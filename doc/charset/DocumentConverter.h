// doc/charset/DocumentConverter.h
// The converter of one document's data: it chooses the character set, then converts.
#pragma once

#include "url/loading/InputConverter.h"

#include <memory>
#include <string>

// With a known character set it converts at once. Otherwise it holds the first bytes until
// 1024 have come or the data ends, so that the choice does not depend on how the network
// cut the data, and lets the META or @charset scanner read them.
class DocumentConverter : public InputConverter {
public:
    enum class Scanner {
        None,
        Meta,
        Css
    };
    static constexpr size_t kHoldSize = 1024;

    // charset: the chosen name (ignored with a scanner until the scan finds none, when
    // it is the default).
    DocumentConverter(Scanner scanner, const std::string& charset);
    size_t Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed) override;
    size_t Flush(char* output, size_t capacity) override;

    // The canonical name the converter uses (empty until chosen).
    const std::string& Charset() const { return m_charset; }
    bool IsChosen() const { return m_inner != nullptr; }

private:
    void Choose();
    size_t DrainHeld(char* output, size_t capacity);

    Scanner m_scanner;
    std::string m_default;
    std::string m_charset;
    std::unique_ptr<InputConverter> m_inner;
    std::string m_held;
    size_t m_heldUsed = 0;
};

// The converter for a canonical character-set name: UTF-8 by its own converter, the names
// iconv knows through iconv, and iso-8859-1, us-ascii and every other name unchanged.
// usedName is set to the name in effect ("iso-8859-1" for a name passed unchanged).
std::unique_ptr<InputConverter> CreateConverterFor(const char* charset, std::string* usedName = nullptr);
