// url/loading/HtmlTokenizerHooks.cpp
// The seam through which content sniffing cuts data into HTML tokens with the document tokenizer.
#include "url/loading/HtmlTokenizerHooks.h"

namespace {

HtmlTokenizerHooks* g_hooks = nullptr;

}  // namespace

HtmlTokenizerHooks::~HtmlTokenizerHooks()
{
    if (g_hooks == this)
        g_hooks = nullptr;
}

void HtmlTokenizerHooks::Install(HtmlTokenizerHooks* hooks)
{
    g_hooks = hooks;
}

HtmlTokenizerHooks* HtmlTokenizerHooks::Installed()
{
    return g_hooks;
}
