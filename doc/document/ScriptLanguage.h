// doc/document/ScriptLanguage.h
// Which SCRIPT elements run: the language version their LANGUAGE attribute asks for.
#pragma once

// The script version of a LANGUAGE value (null: absent), or -1 when the element is no script
// that runs here (its content is skipped). Comparisons ignore ASCII case: "livescript..." and
// "javascript" give 0, "ecmascript" 6, "javascript" with "1.0" to "1.3" in it 0 to 3, and
// "jscript" 0 only while the user agent poses as identity 3. TYPE is not consulted.
int ScriptLanguageVersion(const char* language, int userAgentId);
