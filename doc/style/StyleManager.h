// doc/style/StyleManager.h
// Fonts by number with the generic families and HTML sizes, and the presentation style of each element type.
#pragma once

#include "core/containers/LinkedList.h"
#include "doc/attr/FontNumberSource.h"

#include <cstdint>

class FontAttributesInterface;
class FontEntry;
class Prefs;
class Style;

// One instance, made by the program's start-up (tools and tests make their own); the newest
// one made is the global one until it is destroyed. Font numbers are never reused.
class StyleManager : public FontNumberSource {
public:
    static constexpr int kStyleSlots = 360;
    static constexpr int kExtraStyles = 8;

    // The five generic families (numbers 0-4 for the first manager), then the window
    // system's families (SystemFontList), then the generics' default faces.
    StyleManager();
    ~StyleManager() override;
    StyleManager(const StyleManager&) = delete;
    StyleManager& operator=(const StyleManager&) = delete;

    // The global manager, or null when none exists.
    static StyleManager* Instance();

    // Presentation styles by element type (0 the root wrapper, 256-358) and extra index
    // (0-7); unset slots and other indices give Style::SharedDefault(). The manager owns
    // what it is given; the old style of a slot is deleted.
    Style* GetStyle(int type) const;
    void SetStyle(int type, Style* style);
    Style* GetExtraStyle(int index) const;
    void SetExtraStyle(int index, Style* style);

    // The number of the first face of that name (ASCII case ignored), or -1.
    int GetFontNumber(const char* face) const;
    int GetFontNumber(const char* face, int length) override;
    // The number of the face (its first 4095 bytes, up to a NUL), adding it when it is new.
    int AddFontFace(const char* text, int length);
    // Points a generic family at a known face other than number 0.
    void SetGenericFamily(const char* generic, const char* face);
    // The first entry found under the number: a system face by its own number, any other
    // entry by its number; a generic pointed at a face is found only under 0.
    FontEntry* GetFontEntry(int number) const;
    const char* GetFontName(int number) const;
    int GetFontFlags(int number) const;
    // Appends the window system's families (SystemFontList) and gives the generic
    // families their default faces.
    void AddSystemFonts();
    // Appends one family the window system lists; first: the family's first face.
    void AddSystemFont(const char* name, bool first);
    const LinkedList* GetFontList() const { return m_fonts; }

    // The pixel size of an HTML font size (0 counts as 1, above 7 as 7) for the base font
    // (null: the root wrapper style's), at least the minimum font size; -1 without a base.
    int GetFontSizePx(const FontAttributesInterface* base, int htmlSize) const;
    // The next HTML size's pixel size above (or below) a pixel size, at least 6; -1 without
    // a root wrapper font.
    int GetNextFontSizePx(int pixels, bool smaller) const;
    // The next HTML size of a face: one up (to 9) or down (to 1) for a number no entry has,
    // 0 for a number of the list.
    int GetNextFontSize(int fontNumber, int htmlSize, bool larger) const;

    // The preferences that give the minimum font size (not owned; null: no minimum).
    void SetPrefs(const Prefs* prefs) { m_prefs = prefs; }

private:
    int Find(const char* face, int length) const;
    FontEntry* Append(const char* name, int length, uint16_t flags);
    void DeleteFontList();
    int BasePixels(const FontAttributesInterface* base) const;

    Style* m_styles[kStyleSlots] = {};
    Style* m_extra[kExtraStyles] = {};
    LinkedList* m_fonts;
    int m_nextNumber = 0;
    const Prefs* m_prefs = nullptr;
    StyleManager* m_previous;
};
