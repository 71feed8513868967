// doc/css/CssQuoteDecls.cpp
// The two shared "content" declarations, an open quote and a close quote, that a Q element generates.
#include "doc/css/CssQuoteDecls.h"

#include "doc/css/CssDecl.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssTokenizer.h"

namespace {

struct Made {
    CssValueEntry* values = nullptr;  // the open and the close quote
    CssGenArrayDecl* open = nullptr;
    CssGenArrayDecl* close = nullptr;
};

Made g_made;

}  // namespace

void CssQuoteDecls::Create()
{
    if (g_made.values)
        return;
    g_made.values = new CssValueEntry[2];
    g_made.values[0] = {CSS_TOKEN_IDENT, CSS_VALUE_OPEN_QUOTE};
    g_made.values[1] = {CSS_TOKEN_IDENT, CSS_VALUE_CLOSE_QUOTE};
    // The declarations point into the array; they do not copy it.
    g_made.open = new CssGenArrayDecl(CSS_PROPERTY_CONTENT, &g_made.values[0], 1, false);
    g_made.close = new CssGenArrayDecl(CSS_PROPERTY_CONTENT, &g_made.values[1], 1, false);
}

void CssQuoteDecls::Destroy()
{
    // The declarations first, then the array they point into.
    delete g_made.open;
    delete g_made.close;
    delete[] g_made.values;
    g_made = Made();
}

bool CssQuoteDecls::Exist()
{
    return g_made.values != nullptr;
}

const CssDecl* CssQuoteDecls::Get(bool open)
{
    Create();
    return open ? g_made.open : g_made.close;
}
