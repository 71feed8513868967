// doc/css/CssSelectorMatch.h
// Whether a selector step, or a rule's whole selector chain, applies to an element.
#pragma once

#include "doc/css/CssNameFilter.h"

#include <cstdint>

class CssRule;
class CssSimpleSelector;
class HtmlElement;

// True when the element meets every condition of the step (pseudo-classes are not tested:
// the cascade keeps them as masks). exactCase: class names compare with case (XML sheets).
bool MatchSelectorConditions(const CssSimpleSelector& step, const HtmlElement& element, bool exactCase);

// True when the step names the element: its type (255 any; in an HTML sheet 309 also the
// root wrapper), in an XML sheet also the name and namespace of an element of type 358.
bool MatchSelectorType(const CssSimpleSelector& step, const HtmlElement& element, bool xml);

// True when the rule's subject fits the element and every step to its left finds its element
// by its combinator. Descendant and child steps try every ancestor that could lead to a
// match, without recursion: the work stays within steps times depth.
bool MatchCssRule(const CssRule& rule, const HtmlElement& element, bool xml);

// Summaries of ids and class names as 64 bits, one bit per name (ASCII case folded): a rule
// whose subject's bits are not all among an element's (CssElementNames::SubjectKeys) cannot
// apply to it, so the cascade passes over it without walking its conditions. Names that can
// never match set no bit.
uint64_t CssSubjectKeys(const CssSimpleSelector& step);
// The types, ids and classes of the steps left of the subject that must be found among the
// element's ancestors: every step but those joined by "+" (a sibling's ancestors are the
// element's own). Universal steps and attribute conditions add nothing.
CssNameFilter CssAncestorNeeds(const CssSimpleSelector& subject);
