// doc/css/CssDeclDump.h
// Prints declarations as the stable lines of the parse tool and the tests.
#pragma once

#include <string>

class CssDecl;
class LinkedList;

// "NAME VALUE" with " !important" and " pseudo=MASK" when set, e.g. "margin-top num 1 px".
std::string DumpCssDeclaration(const CssDecl& decl);
// One line per declaration, each after the prefix and ended by '\n'.
void DumpCssDeclarations(std::string& out, const LinkedList* list, const char* prefix);
// The name of a unit code (256-273) or of its low byte: "none", "%", "px", ...
const char* CssUnitName(int unit);
