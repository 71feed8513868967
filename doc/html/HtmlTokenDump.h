// doc/html/HtmlTokenDump.h
// Feeds text to the tokenizer as a document feeder does and writes one line per token.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Feeds `data` in pieces of the given sizes (none: whole; the last piece takes what is
// left), with more data set until the last piece, keeping the unused tail between calls.
// Raw-text elements (SCRIPT, STYLE, TITLE, TEXTAREA) are read with SkipToEndTag as one
// whole text, PLAINTEXT content with ScanPlainText. Lines:
//   text "..."                       a text run
//   start CODE NAME ATTR...          a start tag (NAME "-" for 358)
//   end CODE NAME ATTR...            an end tag (NAME "-" for 1382)
//   raw "..."                        the content of a raw-text element
// where ATTR is CODE:NAME or CODE:NAME="VALUE".
std::string DumpHtmlTokens(const std::string& data, bool preformatted, const std::vector<size_t>& pieces);
