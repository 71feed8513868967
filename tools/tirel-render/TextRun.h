// tools/tirel-render/TextRun.h
// tirel-render --text: a document loaded as --style loads it, written as the plain text that saving as text writes.
#pragma once

#include <string>

class Prefs;

// Appends the document's plain text (80 columns, lines ending in CR LF, exactly the bytes a
// window saves) to out. 0; 1 with "tirel-render: cannot load ADDRESS: REASON" or
// "tirel-render: cannot write FILE: REASON" on standard error.
int PrintDocumentText(const std::string& address, int timeoutSeconds, Prefs& prefs, std::string* out);
