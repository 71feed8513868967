// comm/http/HttpHeader.h
// One field of an HTTP header block: name and value pointing into the block's text.
#pragma once

#include "core/containers/ListElement.h"

#include <memory>

class HttpHeaderList;
class ParameterList;

class HttpHeader : public ListElement {
public:
    HttpHeader();
    ~HttpHeader() override;

    // Parses one field at `text` in place (zero bytes end name and value); returns where
    // the next field starts, or null when there is no field or no line break after it.
    // Leading empty lines and continuation lines without a field are skipped; folded
    // lines stay in the value with their line breaks.
    char* Parse(char* text);

    // A new parameter list made from the value (always a copy of it); null without value.
    ParameterList* GetParameters(const char* const* table, int count, unsigned flags);
    ParameterList* Parameters() const { return m_parameters.get(); }

    // Appends a copy to another list: a name the list's table knows becomes the table's
    // string, anything else lives in the copy's own text.
    void CopyTo(HttpHeaderList* list) const;

    const char* Name() const { return m_name; }
    const char* Value() const { return m_value; }
    void SetName(const char* name) { m_name = name; }
    HttpHeader* Next() const { return static_cast<HttpHeader*>(NextElement()); }

private:
    const char* m_name = nullptr;
    const char* m_value = nullptr;
    std::unique_ptr<ParameterList> m_parameters;
    std::unique_ptr<char[]> m_ownText;
};
