// layout/engine/TextRuns.h
// Splitting element text into the runs and words that lines are filled with, and case runs for small caps.
#pragma once

// White space is ASCII 9-13 and 32 whatever the process locale; the no-break space (160) is
// text. Texts are Latin-1 and end at a NUL.

// The next preformatted run from *text: it ends at NUL, CR, LF or TAB. The TABs that follow
// are counted and skipped; a run ended by CR or LF reports the break, and CR LF, a lone CR or a
// lone LF is skipped. *text moves past all of it; the run's start is returned.
const char* ScanTextRun(const char** text, int* length, bool* lineBreak, int* tabs, bool* noBreakSpace);

// The next word from *text. White space before it is skipped; with keepBlank and white space
// there, the word starts at the last blank before it. In break mode (pre-wrap) the leading
// blanks come with the word, and a CR, LF or VT among them ends the scan: the blanks before it
// are a word of their own, and the break itself a word of length 0 with *lineBreak set (CR LF
// counts once). At the end a trailing white-space run gives a one-blank word with keepBlank,
// else a word of length 0. A no-break space belongs to the word and sets *noBreakSpace.
const char* GetNextWord(const char** text, int* length, bool keepBlank, bool breakMode, bool* noBreakSpace,
                        bool* lineBreak);

// The length of the leading run of the word whose characters are all unchanged by lower-casing
// (*state 1) or all changed by it (*state 2), decided by the first character. Words longer than
// 4095 characters are one run.
int GetCaseRunLength(const char* word, int length, int* state);

// The characters of a word that make its first letter: the white space in front of it, the
// first character, and when that is a double quote with more after it, the character after
// the quote too. Never more than the word.
int GetFirstLetterLength(const char* word, int length);
