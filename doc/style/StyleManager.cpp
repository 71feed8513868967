// doc/style/StyleManager.cpp
// The font list with its generic families, HTML font sizes in pixels, and the presentation styles.
#include "doc/style/StyleManager.h"

#include "doc/style/FontDescription.h"

#include "core/prefs/FontAttributesInterface.h"
#include "core/prefs/Prefs.h"
#include "doc/style/FontEntry.h"
#include "doc/style/Style.h"
#include "doc/style/SystemFontList.h"
#include "doc/text/AsciiClasses.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps a numbered list of font faces, converts HTML font sizes to pixels and owns the
// presentation style of each element type. Construction appends the generic families, then the
// window system's families, and last links the generics to default faces, which must already be
// listed for that to work. Lookups by name walk the list and take the first match, so order
// decides between duplicates. Size calculations fall back on the font of the style in slot 0, so
// they give -1 until that style is set or a base font is passed.
StyleManager* g_instance = nullptr;

const char* const kGenericFamilies[] = {"serif", "sans-serif", "cursive", "fantasy", "monospace"};
const char* const kDefaultFaces[] = {"Times", "Helvetica", "Zapf chancery", "Avantgarde", "Courier"};

// Pixels of the HTML font sizes 1-7 for a 16-pixel base font.
constexpr int kFontSizes[8] = {0, 10, 13, 16, 18, 24, 32, 48};
// The base at which kFontSizes applies unchanged; other bases are scaled in proportion to it.
constexpr int kReferencePixels = 16;

// The size must be 0 to 7, as it indexes the table unchecked. The result is cut down to a whole
// number: size 3 at base 12 gives 16.8 * 12 / 16 = 12.6, so 12.
int Scaled(int size, int base)
{
    // In double, so that a 20-pixel base gives 21 for size 3.
    return static_cast<int>((0.8 + kFontSizes[size]) * base / kReferencePixels);
}

}  // namespace

StyleManager::StyleManager() : m_fonts(new LinkedList), m_previous(g_instance)
{
    // These go first so that they take numbers 0 to 4, as m_nextNumber starts at 0.
    for (const char* name : kGenericFamilies)
        Append(name, static_cast<int>(std::strlen(name)), 0);
    g_instance = this;
    AddSystemFonts();
}

// Managers should be destroyed newest first, because the previous one becomes global again through
// a plain pointer.
StyleManager::~StyleManager()
{
    // Slots never hold the shared default (PlaceStyle keeps it out), which may be gone by now.
    for (Style*& style : m_styles) {
        delete style;
        style = nullptr;
    }
    for (Style*& style : m_extra) {
        delete style;
        style = nullptr;
    }
    DeleteFontList();
    if (g_instance == this)
        g_instance = m_previous;
}

StyleManager* StyleManager::Instance()
{
    return g_instance;
}

// The result is never null and stays owned by the manager or the program, so callers must not
// delete it.
Style* StyleManager::GetStyle(int type) const
{
    if (type < 0 || type >= kStyleSlots || !m_styles[type])
        return Style::SharedDefault();
    return m_styles[type];
}

namespace {

// Stores the style in the slot (null: an index out of range), deleting what it replaces; a
// style for no slot is deleted, since nobody else holds it. The shared default is never deleted
// and never stored: its slot is left empty, which reads as the shared default.
void PlaceStyle(Style** slot, Style* style)
{
    Style* shared = Style::SharedDefault();
    // Done before the slot check, so that the shared default passed with a bad index is not
    // deleted below.
    if (style == shared)
        style = nullptr;
    if (!slot) {
        delete style;
        return;
    }
    // Storing the style a slot already holds must not delete it, or the slot would keep a dead
    // pointer.
    if (*slot != style)
        delete *slot;
    *slot = style;
}

}  // namespace

// An index out of range deletes the style, so the caller must not use it after the call.
void StyleManager::SetStyle(int type, Style* style)
{
    PlaceStyle(type >= 0 && type < kStyleSlots ? &m_styles[type] : nullptr, style);
}

Style* StyleManager::GetExtraStyle(int index) const
{
    if (index < 0 || index >= kExtraStyles || !m_extra[index])
        return Style::SharedDefault();
    return m_extra[index];
}

void StyleManager::SetExtraStyle(int index, Style* style)
{
    PlaceStyle(index >= 0 && index < kExtraStyles ? &m_extra[index] : nullptr, style);
}

void StyleManager::DeleteFontList()
{
    if (!m_fonts)
        return;
    m_fonts->Clear();
    delete m_fonts;
    // The lookups and AddFontFace test for null, so they fail quietly once the list is gone.
    m_fonts = nullptr;
}

FontEntry* StyleManager::Append(const char* name, int length, uint16_t flags)
{
    auto* entry = new FontEntry(m_nextNumber++, name, length, flags);
    entry->AppendTo(m_fonts);
    return entry;
}

// The length test comes first, so a prefix does not match: "Arial" is not found as "Arial Black".
// It returns the entry's Number(), which SetGenericFamily may have changed to that of another
// face.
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
    // The cut comes before the search, so two names that agree in their first 4095 bytes count as
    // the same face.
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
    // Rejects an unknown face (-1) and also number 0, leaving the generic as it was.
    if (n <= 0)
        return;
    const int length = static_cast<int>(std::strlen(generic));
    for (auto* e = static_cast<FontEntry*>(m_fonts->First()); e; e = e->Next()) {
        if (static_cast<int>(std::strlen(e->Name())) == length && AsciiEqualNoCase(e->Name(), generic, length)) {
            // From here on a search for the generic's name gives the face's number: with "Times"
            // at 7, "serif" gives 7 too.
            e->SetNumber(n);
            e->SetFlags(0x00FF);
            return;
        }
    }
}

// Matches on Key(), whereas Find returns Number(), so a number found by name need not lead back to
// the same entry.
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
    // Only the low four bits come out, so an entry with flags 0x00FF gives 15; an unknown number
    // gives 0.
    return e ? (e->Flags() & 0x0F) : 0;
}

// Doesn't look for an existing entry of that name. A repeated name gets a second entry with a new
// number, while searches by name still find the earlier one.
void StyleManager::AddSystemFont(const char* name, bool first)
{
    if (!m_fonts || !name)
        return;
    FontEntry* e = Append(name, static_cast<int>(std::strlen(name)), 0x000F);
    e->SetSystemFamily(true);
    // The high byte takes the low eight bits of the entry's number: number 6 gives 0x06FF, and 261
    // gives 0x05FF.
    if (first)
        e->SetFlags(static_cast<uint16_t>(0x00FF | ((e->Number() & 0xFF) << 8)));
}

void StyleManager::AddSystemFonts()
{
    if (SystemFontList* list = SystemFontList::Installed()) {
        for (const SystemFontFamily& family : list->GetFamilies())
            AddSystemFont(family.name.c_str(), family.first);
    }
    // Must follow the system families, as a generic is linked only to a face already in the list.
    // Without that face it keeps its own number.
    for (size_t i = 0; i < std::size(kGenericFamilies); ++i)
        SetGenericFamily(kGenericFamilies[i], kDefaultFaces[i]);
}

int StyleManager::BasePixels(const FontAttributesInterface* base) const
{
    if (!base)
        base = GetStyle(0)->GetFontAttributes();
    // The size may be negative, so its magnitude is used, which leaves -1 free to mean that there
    // is no font.
    return base ? std::abs(base->GetPixelSize()) : -1;
}

// A 20-pixel base with size 3 gives 21, or 24 if the preferences set a minimum of 24. Size 9 is
// treated as 7.
int StyleManager::GetFontSizePx(const FontAttributesInterface* base, int htmlSize) const
{
    const int pixels = BasePixels(base);
    if (pixels < 0)
        return -1;
    const int n = htmlSize < 1 ? 1 : htmlSize > 7 ? 7 : htmlSize;
    int p = kFontSizes[n];
    if (pixels != kReferencePixels)
        p = Scaled(n, pixels);
    const int minimum = m_prefs ? m_prefs->GetMinimumFontSize() : 0;
    return p > minimum ? p : minimum;
}

int StyleManager::GetNextFontSizePx(int pixels, bool smaller) const
{
    const int base = BasePixels(nullptr);
    if (base < 0)
        return -1;
    // Converts back to the 16-pixel scale, undoing Scaled: 21 pixels at base 20 gives 336 / 20 =
    // 16 in whole numbers, then 15.2, cut to 15. A base of 0 is skipped to avoid dividing by zero.
    if (base != kReferencePixels && base != 0)
        pixels = static_cast<int>(-0.8 + (pixels * kReferencePixels / base));
    // Stays 7 when the value is larger than every table entry.
    int n = 7;
    for (int i = 1; i <= 7; ++i) {
        // Takes the first size that is not smaller, so values between two sizes round up: 15 lands
        // on size 3 (16).
        if (kFontSizes[i] >= pixels) {
            n = i;
            break;
        }
    }
    // Continuing with size 3 at base 20, a step up gives size 4 and 23 pixels, and a step down
    // gives size 2 and 17 pixels. The ends stay at 1 and 7.
    n = smaller ? (n > 1 ? n - 1 : 1) : (n < 7 ? n + 1 : 7);
    int q = kFontSizes[n];
    if (base != kReferencePixels)
        q = Scaled(n, base);
    // The floor here is a fixed 6; the preferences' minimum font size plays no part.
    return q < 6 ? 6 : q;
}

int StyleManager::GetNextFontSize(int fontNumber, int htmlSize, bool larger) const
{
    if (GetFontEntry(fontNumber))
        return 0;
    // The upper limit is 9 although GetFontSizePx treats everything above 7 as 7, so the last two
    // steps don't change the pixel size.
    if (larger)
        return htmlSize < 9 ? htmlSize + 1 : htmlSize;
    return htmlSize > 1 ? htmlSize - 1 : htmlSize;
}
