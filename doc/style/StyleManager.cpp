// doc/style/StyleManager.cpp
// The font list of the style manager.
#include "doc/style/StyleManager.h"

#include "doc/style/FontEntry.h"
#include "doc/text/AsciiClasses.h"

#include <cstring>

namespace {

StyleManager* g_instance = nullptr;

const char* const kGenericFamilies[] = {"serif", "sans-serif", "cursive", "fantasy", "monospace"};

}  // namespace

StyleManager::StyleManager() : m_fonts(new LinkedList), m_previous(g_instance)
{
    for (const char* name : kGenericFamilies)
        Append(name, static_cast<int>(std::strlen(name)), 0);
    g_instance = this;
}

StyleManager::~StyleManager()
{
    DeleteFontList();
    if (g_instance == this)
        g_instance = m_previous;
}

StyleManager* StyleManager::Instance()
{
    return g_instance;
}

void StyleManager::DeleteFontList()
{
    if (!m_fonts)
        return;
    m_fonts->Clear();
    delete m_fonts;
    m_fonts = nullptr;
}

FontEntry* StyleManager::Append(const char* name, int length, uint16_t flags)
{
    auto* entry = new FontEntry(m_nextNumber++, name, length, flags);
    entry->AppendTo(m_fonts);
    return entry;
}

int StyleManager::Find(const char* face, int length) const
{
    if (!m_fonts || !face)
        return -1;
    for (auto* e = static_cast<FontEntry*>(m_fonts->First()); e; e = e->Next()) {
        if (static_cast<int>(std::strlen(e->Name())) == length && AsciiEqualNoCase(e->Name(), face, length))
            return e->Number();
    }
    return -1;
}

int StyleManager::GetFontNumber(const char* face) const
{
    return face ? Find(face, static_cast<int>(std::strlen(face))) : -1;
}

int StyleManager::GetFontNumber(const char* face, int length)
{
    return Find(face, length);
}

int StyleManager::AddFontFace(const char* text, int length)
{
    if (!text || length < 0)
        length = 0;
    if (length > 4095)
        length = 4095;
    // A NUL inside the text ends the name, as it would in a copy.
    const void* nul = std::memchr(text ? text : "", '\0', static_cast<size_t>(length));
    if (nul)
        length = static_cast<int>(static_cast<const char*>(nul) - text);
    const int known = Find(text ? text : "", length);
    if (known >= 0)
        return known;
    if (!m_fonts)
        return -1;
    return Append(text, length, 0)->Number();
}

void StyleManager::SetGenericFamily(const char* generic, const char* face)
{
    if (!face || !generic || !m_fonts)
        return;
    const int n = GetFontNumber(face);
    if (n <= 0)
        return;
    const int length = static_cast<int>(std::strlen(generic));
    for (auto* e = static_cast<FontEntry*>(m_fonts->First()); e; e = e->Next()) {
        if (static_cast<int>(std::strlen(e->Name())) == length && AsciiEqualNoCase(e->Name(), generic, length)) {
            e->SetNumber(n);
            e->SetFlags(0x00FF);
            return;
        }
    }
}

FontEntry* StyleManager::GetFontEntry(int number) const
{
    if (!m_fonts)
        return nullptr;
    for (auto* e = static_cast<FontEntry*>(m_fonts->First()); e; e = e->Next()) {
        if (e->Key() == number)
            return e;
    }
    return nullptr;
}

const char* StyleManager::GetFontName(int number) const
{
    const FontEntry* e = GetFontEntry(number);
    return e ? e->Name() : nullptr;
}

int StyleManager::GetFontFlags(int number) const
{
    const FontEntry* e = GetFontEntry(number);
    return e ? (e->Flags() & 0x0F) : 0;
}

void StyleManager::AddSystemFont(const char* name, bool first)
{
    if (!m_fonts || !name)
        return;
    FontEntry* e = Append(name, static_cast<int>(std::strlen(name)), 0x000F);
    if (first)
        e->SetFlags(static_cast<uint16_t>(0x00FF | ((e->Number() & 0xFF) << 8)));
}
