// layout/engine/SharedLayoutElements.cpp
// The elements every document's layout shares for its anonymous levels: the pseudo elements and the generated text.
#include "layout/engine/SharedLayoutElements.h"

#include "doc/tree/DefaultElements.h"
#include "layout/engine/HTMLayoutInfo.h"

PseudoElements SharedPseudoElements()
{
    PseudoElements shared;
    shared.firstLine = DefaultElements::Get(DefaultElements::Paragraph);
    shared.firstLetter = DefaultElements::Span(0);
    shared.before = DefaultElements::Span(1);
    shared.after = DefaultElements::Span(2);
    shared.generatedText = DefaultElements::Span(3);
    shared.table = DefaultElements::Get(DefaultElements::Table);
    shared.row = DefaultElements::Get(DefaultElements::TableRow);
    shared.cell = DefaultElements::Get(DefaultElements::TableCell);
    return shared;
}
