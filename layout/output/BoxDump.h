// layout/output/BoxDump.h
// The box tree under a root box as stable text lines: kind, element, position and size per box.
#pragma once

#include <string>

class LayoutBox;
struct PseudoElements;

// "[boxes]", then a line per box, two blanks of indent per level:
// "KIND LABEL X Y WIDTH HEIGHT abs=X,Y" (the document position), " out" for boxes out of the
// flow, " fixed" for boxes fixed to the view, text boxes adding their quoted text, markers
// " number=N style=S".
std::string DumpBoxes(const LayoutBox* root, const PseudoElements& pseudo);
// "KIND LABEL" of one box, as the dump writes them.
std::string DescribeBoxKind(const LayoutBox* box, const PseudoElements& pseudo);
