// url/loading/ContentSniffing.h
// Recognising the content type of untyped data by its first bytes.
#pragma once

#include <cstddef>

class UrlDataReader;
class UrlLoadState;

// For a load whose content type is unknown (31): once 512 bytes are stored, or the record
// is loaded, the stored data decides the record's content type and the load's MIME type.
void SniffContentType(UrlLoadState* state);
// The content type of the data in the reader: 0 HTML, 1 XML, 5 plain text, 6 GIF, 7 JPEG,
// 27 PNG, 30 when nothing fits.
int DetectContentType(UrlLoadState* state, UrlDataReader* reader);

bool IsPngSignature(const unsigned char* bytes, size_t length);
bool IsGifSignature(const unsigned char* bytes, size_t length);
bool IsJpegSignature(const unsigned char* bytes, size_t length);

// The scanner used without the document tokenizer: the token codes of
// HtmlTokenizerHooks::GetNextToken, knowing only the names of the tag table.
int ScanSniffToken(const char*& position, const char* end);
// The element type of a tag name: 256-357 for the names of the tag table, else 358.
int SniffTagCode(const char* name, size_t length);
