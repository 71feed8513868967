// doc/attr/AttrConversion.h
// Turns an attribute's source text into the typed value that the element stores.
#pragma once

#include "doc/attr/AttrValue.h"

#include <cstdint>

class FontNumberSource;
class Url;
class ValueMemory;
struct AttrContext;
struct TokenAttribute;

// The stored value of one attribute of a tag (ATTR_TYPE_NONE: nothing to store). With
// fromScript the rules for a script that sets an attribute hold; clear sets a flag to 0.
AttrValue ConvertAttrValue(const AttrContext& context, const TokenAttribute& attribute, bool fromScript = false,
                           bool clear = false);

// A copy of at most length bytes (in memory, or on the heap when memory is null), with white
// space collapsed when asked (limit: the length) and references replaced (lenient) unless
// the text was decoded already.
char* CopyAttrText(ValueMemory* memory, const char* text, int length, bool collapse, bool replaceReferences = true);

// The address of an element attribute: trimmed, references replaced (strict), cut at its
// '#' for the fragment and resolved against the base. "javascript:" texts are kept as they
// are. With allowIcons the whole names "internal-directory", "internal-unknown",
// "internal-html" and "internal-binary" give the built-in icon addresses.
Url ResolveSpecialURL(const char* text, int length, const Url* base, bool allowIcons, bool replaceReferences = true);
// A copy of the Url in memory (heap when memory is null), or null for null.
Url* CopyUrlToPool(const Url* url, ValueMemory* memory);

// 255 for a missing text, "infinite" or a value outside 0..255; else the value.
int32_t ParseByteValue(const char* text, int length);
// The media bits of a comma-separated MEDIA text (1 to 4095 bytes), else 0.
int32_t ParseMediaAttr(const char* text, int length);
// The font number of the first face of a comma-separated list that the source knows, or -1
// (also without a source).
int32_t GetFontNumberFromFaceList(FontNumberSource* source, const char* text, int length);
// The seconds at the start of a refresh CONTENT and, after ';' and "url=", the address
// (urlStart null and urlLength 0 when there is none). Reads at most 4095 bytes.
void ParseMetaRefresh(const char* content, int length, const char*& urlStart, int& urlLength, int& seconds);
