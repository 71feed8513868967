// doc/style/StyleManager.h
// The program's font list: faces known by a small font number, with the five generic families.
#pragma once

#include "core/containers/LinkedList.h"
#include "doc/attr/FontNumberSource.h"

#include <cstdint>

class FontEntry;

// One instance, made by the program's start-up (tools and tests make their own); the newest
// one made is the global one until it is destroyed. Font numbers are never reused.
class StyleManager : public FontNumberSource {
public:
    StyleManager();
    ~StyleManager() override;
    StyleManager(const StyleManager&) = delete;
    StyleManager& operator=(const StyleManager&) = delete;

    // The global manager, or null when none exists.
    static StyleManager* Instance();

    // The number of the first face of that name (ASCII case ignored), or -1.
    int GetFontNumber(const char* face) const;
    int GetFontNumber(const char* face, int length) override;
    // The number of the face, adding it when it is new.
    int AddFontFace(const char* text, int length);
    // Points a generic family at a known face other than number 0.
    void SetGenericFamily(const char* generic, const char* face);
    FontEntry* GetFontEntry(int number) const;
    const char* GetFontName(int number) const;
    int GetFontFlags(int number) const;
    // Appends a face that the window system lists; first marks the family's first face.
    void AddSystemFont(const char* name, bool first);

private:
    int Find(const char* face, int length) const;
    FontEntry* Append(const char* name, int length, uint16_t flags);
    void DeleteFontList();

    LinkedList* m_fonts;
    int m_nextNumber = 0;
    StyleManager* m_previous;
};
