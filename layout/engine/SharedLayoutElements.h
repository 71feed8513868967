// layout/engine/SharedLayoutElements.h
// The elements every document's layout shares for its anonymous levels: the pseudo elements and the generated text.
#pragma once

struct PseudoElements;

// Made once, on first use, outside any document: a P for :first-line (always laid out inline),
// SPANs for :first-letter, :before and :after, and a SPAN carrying generated text. They have
// no parent and no siblings, and live until the process ends.
const PseudoElements& SharedPseudoElements();
