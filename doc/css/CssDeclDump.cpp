// doc/css/CssDeclDump.cpp
// Text lines of declarations: the value by its type, then the flags.
#include "doc/css/CssDeclDump.h"

#include "doc/css/CssDecl.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssTokenizer.h"
#include "doc/text/DumpText.h"

#include <cstdio>
#include <cstring>

namespace {

// Builds one line per declaration: the property name, the value in a form picked by GetDeclType,
// then the important and pseudo marks. DumpCssDeclarations walks a list and appends to the
// caller's string what DumpCssDeclaration returns for each entry, which in turn uses the append
// helpers and CssUnitName. The declarations are only read. Numbers go through %g, so 1.0 prints as
// 1 and at most six significant digits remain.
void AppendNumber(std::string& out, float n)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(n));
    out += buffer;
}

// A null text prints the same as an empty one, so a missing string value does not crash the dump.
void AppendText(std::string& out, const char* text)
{
    AppendQuoted(out, text ? text : "", text ? std::strlen(text) : 0);
}

}  // namespace

const char* CssUnitName(int unit)
{
    static const char* const kNames[] = {"none", "%",  "s",  "em", "ex",  "px",  "cm",  "mm",   "in",
                                         "pt",   "pc", "ms", "hz", "deg", "rad", "khz", "grad", "other"};
    // Masking brings full codes and low bytes to one index: 261 & 0xFF is 5, so 261 and 5 both
    // give px. It also keeps a negative unit from indexing before the table.
    const int index = unit & 0xFF;
    return index < 18 ? kNames[index] : "other";
}

std::string DumpCssDeclaration(const CssDecl& decl)
{
    std::string out;
    const char* name = GetCssPropertyName(decl.GetProperty());
    // A property code without a name, 108 or above, prints as its number.
    out += name ? name : std::to_string(decl.GetProperty());
    out += ' ';
    switch (decl.GetDeclType()) {
    case CSS_DECL_TYPE:
        out += "kw " + std::to_string(decl.GetTypeValue());
        break;
    case CSS_DECL_TYPE_LIST: {
        out += "fonts ";
        const uint16_t* list = decl.GetTypeList();
        for (int i = 0; i < decl.GetArrayLength(); ++i) {
            if (i)
                out += ',';
            out += std::to_string(list[i]);
        }
        break;
    }
    case CSS_DECL_LONG: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "long 0x%08X", static_cast<unsigned>(decl.GetLongValue()));
        out += buffer;
        break;
    }
    case CSS_DECL_STRING:
        out += "str ";
        AppendText(out, decl.GetStringValue());
        break;
    case CSS_DECL_NUMBER: {
        const auto& n = static_cast<const CssNumberDecl&>(decl);
        out += "num ";
        AppendNumber(out, n.GetNumberValue());
        out += ' ';
        out += CssUnitName(n.GetUnit());
        break;
    }
    case CSS_DECL_NUMBER2: {
        const auto& n = static_cast<const CssNumberDecl2&>(decl);
        out += "num2 ";
        AppendNumber(out, n.GetNumberValue());
        out += ' ';
        out += CssUnitName(n.GetUnit());
        out += ' ';
        AppendNumber(out, n.GetSecondNumberValue());
        out += ' ';
        // The extra value is a full code such as 257, while GetUnit gave a low byte; CssUnitName
        // takes either.
        out += CssUnitName(n.GetExtraValue());
        break;
    }
    default: {
        out += "array";
        const CssValueEntry* entries = decl.GetGenArray();
        for (int i = 0; i < decl.GetArrayLength(); ++i) {
            out += ' ' + std::to_string(entries[i].code) + ':';
            // The code decides how the value is read. Under any code but these two it is taken as
            // a text pointer, so such an entry must hold a NUL-terminated text or zero.
            if (entries[i].code == CSS_NUMBER_INTEGER)
                out += std::to_string(static_cast<int32_t>(static_cast<intptr_t>(entries[i].value)));
            else if (entries[i].code == CSS_TOKEN_IDENT)
                out += std::to_string(entries[i].value);
            else
                AppendText(out, entries[i].Text());
        }
        break;
    }
    }
    if (decl.IsImportant())
        out += " !important";
    if (decl.GetPseudoMask())
        out += " pseudo=" + std::to_string(decl.GetPseudoMask());
    return out;
}

void DumpCssDeclarations(std::string& out, const LinkedList* list, const char* prefix)
{
    if (!list)
        return;
    for (auto* d = static_cast<const CssDecl*>(list->First()); d; d = d->Next()) {
        out += prefix;
        out += DumpCssDeclaration(*d);
        out += '\n';
    }
}
