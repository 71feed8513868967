// doc/css/CssStyleAttribute.h
// The declarations of one STYLE attribute.
#pragma once

class LinkedList;
class Url;

// A new declaration list (in the memory in effect) with the declarations of the text.
LinkedList* ParseStyleAttribute(const char* text, const char* end, const Url* base);
