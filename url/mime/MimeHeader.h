// url/mime/MimeHeader.h
// One decoded header line of a mail part, kept in the part's list of headers.
#pragma once

#include "core/containers/ListElement.h"

#include <string>

// The whole line with its name, decoded, and the code of its name in the decoder's table.
class MimeHeader : public ListElement {
public:
    MimeHeader(std::string line, int code) : m_line(std::move(line)), m_code(code) {}

    const std::string& GetLine() const { return m_line; }
    int GetCode() const { return m_code; }
    MimeHeader* Next() const { return static_cast<MimeHeader*>(NextElement()); }

private:
    std::string m_line;
    int m_code;
};
