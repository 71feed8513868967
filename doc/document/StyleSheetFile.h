// doc/document/StyleSheetFile.h
// Reading a local style-sheet file into a STYLE element and parsing it.
#pragma once

class HtmlElement;
class MemoryPool;
struct LogicalDocumentData;

// Reads the file at path block by block into the element's style text and parses it into the
// element's style sheet (xml: the sheet gets a namespace table). The pool is the memory
// manager's current pool meanwhile (null: the heap), and the previous one is restored. data
// is the document, or the holder, whose memory keeps the element's text. A missing path,
// element or data, an unreadable file or a read error leave the element without text; true
// when the whole file was read.
bool LoadStyleSheetFile(const char* path, LogicalDocumentData* data, HtmlElement* element, MemoryPool* pool, bool xml);
