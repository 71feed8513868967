// doc/attr/PluginParameterList.cpp
// Building and copying plug-in parameter lists.
#include "doc/attr/PluginParameterList.h"

#include "doc/attr/ValueMemory.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/AsciiClasses.h"

#include <cstring>
#include <new>

namespace {

// Builds lists of names and values from a tag's attributes or from another list. Make and Copy
// both take an all-null list from Allocate and fill it through CopyText, so each text is a block
// of its own and unused entries stay null. With a ValueMemory everything lies there; without one
// the blocks come from new and Destroy gives them back. This constant is the least number of bytes
// that a WIDTH or HEIGHT value gets.
constexpr size_t kRewritableSize = 21;

PluginParameterList* Allocate(int count, ValueMemory* memory)
{
    if (count < 0)
        count = 0;
    const size_t slots = static_cast<size_t>(count ? count : 1);
    PluginParameterList* list = nullptr;
    if (memory) {
        list = new (memory->Allocate(sizeof(PluginParameterList))) PluginParameterList;
        list->names = static_cast<char**>(memory->Allocate(sizeof(char*) * slots));
        list->values = static_cast<char**>(memory->Allocate(sizeof(char*) * slots));
    } else {
        list = new PluginParameterList;
        list->names = new char*[slots];
        list->values = new char*[slots];
    }
    list->count = count;
    for (size_t i = 0; i < slots; ++i) {
        list->names[i] = nullptr;
        list->values[i] = nullptr;
    }
    return list;
}

// A NUL-terminated copy of n bytes in at least `room` bytes, with `suffix` appended.
char* CopyText(const char* text, size_t n, size_t room, const char* suffix, ValueMemory* memory)
{
    const size_t suffixLength = suffix ? std::strlen(suffix) : 0;
    // "Foo" with ".class" takes 3 + 6 + 1 = 10 bytes; a WIDTH of "100" needs 4 and is raised to
    // 21. The zero fill below supplies the closing NUL.
    size_t size = n + suffixLength + 1;
    if (size < room)
        size = room;
    char* copy = memory ? static_cast<char*>(memory->Allocate(size)) : new char[size];
    std::memset(copy, 0, size);
    if (n)
        std::memcpy(copy, text, n);
    if (suffixLength)
        std::memcpy(copy + n, suffix, suffixLength);
    return copy;
}

bool IsSizeName(const char* name, size_t n)
{
    return (n == 5 && AsciiEqualNoCase(name, "WIDTH", 5)) || (n == 6 && AsciiEqualNoCase(name, "HEIGHT", 6));
}

}  // namespace

PluginParameterList* PluginParameterList::Make(int elementType, int count, const TokenAttribute* attributes,
                                               ValueMemory* memory)
{
    PluginParameterList* list = Allocate(count, memory);
    int k = 0;
    // A code of 0 ends the attributes before count is reached. k falls behind i when an unnamed
    // attribute is skipped, so the empty entries gather at the end while the list's count stays as
    // given.
    for (int i = 0; i < count && attributes && attributes[i].code != 0; ++i) {
        const TokenAttribute& a = attributes[i];
        if (a.nameLength <= 0)
            continue;
        const char* value = a.value ? a.value : "";
        const size_t valueLength = a.value ? static_cast<size_t>(a.valueLength) : 0;
        const size_t nameLength = static_cast<size_t>(a.nameLength);
        const char* prefix = nullptr;
        const char* suffix = nullptr;
        if (elementType == HE_APPLET && (a.code == ATTR_CODE || a.code == ATTR_CODEBASE)) {
            prefix = "java_";
            // The length test comes first so that the comparison cannot start before the text.
            // "Foo" gets the suffix; "Foo.CLASS" does not, as case is ignored.
            if (a.code == ATTR_CODE && !(valueLength >= 6 && AsciiEqualNoCase(value + valueLength - 6, ".class", 6)))
                suffix = ".class";
        }
        if (prefix) {
            const size_t p = std::strlen(prefix);
            // For "CODE" the room is 5 + 4 + 1 = 10 bytes; the name goes in behind the prefix and
            // the zeroed last byte ends it.
            char* joined = CopyText(prefix, p, p + nameLength + 1, nullptr, memory);
            std::memcpy(joined + p, a.name, nameLength);
            list->names[k] = joined;
        } else {
            list->names[k] = CopyText(a.name, nameLength, 0, nullptr, memory);
        }
        list->values[k] =
            CopyText(value, valueLength, IsSizeName(a.name, nameLength) ? kRewritableSize : 0, suffix, memory);
        ++k;
    }
    return list;
}

PluginParameterList* PluginParameterList::Copy(const PluginParameterList& source, int minimumCount, ValueMemory* memory)
{
    // A source of 3 entries with minimumCount 5 gives 5, the last two empty. Entries keep their
    // index.
    const int count = source.count > minimumCount ? source.count : minimumCount;
    PluginParameterList* list = Allocate(count, memory);
    for (int i = 0; i < source.count; ++i) {
        const char* name = source.names[i];
        const char* value = source.values[i];
        if (name) {
            const size_t n = std::strlen(name);
            list->names[i] = CopyText(name, n, 0, nullptr, memory);
        }
        if (value) {
            // The text's length does not show how much room lay behind it, so the extra bytes must
            // be granted anew.
            const bool rewritable = name && IsSizeName(name, std::strlen(name));
            list->values[i] = CopyText(value, std::strlen(value), rewritable ? kRewritableSize : 0, nullptr, memory);
        }
    }
    return list;
}

// Only for heap lists. count must still cover every filled entry, or the texts beyond it would
// leak.
void PluginParameterList::Destroy(PluginParameterList* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; ++i) {
        delete[] list->names[i];
        delete[] list->values[i];
    }
    delete[] list->names;
    delete[] list->values;
    delete list;
}
