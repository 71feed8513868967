// url/pages/PageSeams.cpp
// The installed global-history and font-family seams of the generated pages.
#include "url/pages/FontFamilySource.h"
#include "url/pages/GlobalHistoryAccess.h"

namespace {

// Keeps one non-owning global pointer per interface: Install replaces it without deleting the old
// object, and Installed hands out the current one or null.
GlobalHistoryAccess* g_history = nullptr;
FontFamilySource* g_fonts = nullptr;

}  // namespace

GlobalHistoryAccess::~GlobalHistoryAccess()
{
    // Only the installed object clears the pointer, so destroying one that was already replaced
    // leaves its successor in place.
    if (g_history == this)
        g_history = nullptr;
}

void GlobalHistoryAccess::Install(GlobalHistoryAccess* history)
{
    g_history = history;
}

GlobalHistoryAccess* GlobalHistoryAccess::Installed()
{
    return g_history;
}

FontFamilySource::~FontFamilySource()
{
    if (g_fonts == this)
        g_fonts = nullptr;
}

void FontFamilySource::Install(FontFamilySource* source)
{
    g_fonts = source;
}

FontFamilySource* FontFamilySource::Installed()
{
    return g_fonts;
}
