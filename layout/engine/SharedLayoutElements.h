// layout/engine/SharedLayoutElements.h
// The elements every document's layout shares for its anonymous levels: the pseudo elements and the generated text.
#pragma once

struct PseudoElements;

// The program's default elements (doc/tree's DefaultElements, made on first use outside the
// program): the P for :first-line (always laid out inline), and the four SPANs for
// :first-letter, :before, :after and generated text, and the TABLE, TR and TD of missing table
// parts. Read at the start of every run, since
// the program deletes and tests may remake them.
PseudoElements SharedPseudoElements();
