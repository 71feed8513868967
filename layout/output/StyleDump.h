// layout/output/StyleDump.h
// Prints the computed style of each element of a document, for tirel-render --style and the tests.
#pragma once

#include <string>

class LogicalDocument;
struct HTMLayoutInfo;

// Walks the element tree depth first as the layout driver does (a record per open element
// with its parent's state flags but the "after" mark, the style computed and the font applied
// on entry, the parent's font applied again on return, no children of display none, the
// first-line mark cleared at the first text that is not blank and on leaving a block) and
// prints "[style]", then for each element "N LABEL" as the cascade dump numbers and names it
// and two blanks in each field of its computed style, its line height, state flags and
// hidden flag. The run information must name the document's data, a device and a host.
std::string DumpComputedStyles(const LogicalDocument& document, HTMLayoutInfo& info);

// The same lines printed from a layout run of the document: each level's style as the run first
// computes it, in the order it does, text levels left out. Pseudo levels print as their
// element's "N LABEL::before" (::after, ::first-line, ::first-letter), generated text and the
// anonymous table levels as "N LABEL (TABLE)" ((TR), (TD)) under the element they stand in.
// The run's boxes are dropped at its end.
std::string DumpLayoutStyles(LogicalDocument& document, HTMLayoutInfo& info);
