// lang/ecmascript/text/ES_RegExpProgram.h
// A compiled regular expression and its backtracking matcher over 8-bit text, with the language's syntax and semantics.
#pragma once

#include <cstdint>

// The pattern is compiled once into instructions that a backtracking
// machine runs: alternatives are tried left to right, quantifiers are
// greedy or lazy, groups capture, lookaheads and backreferences work as the
// language defines them. The machine keeps its own stack, so no C recursion
// grows with the subject; only a lookahead nested in the pattern runs a
// nested machine. A match gives up after kStepLimit steps.
class ES_RegExpProgram {
public:
    enum Flags : uint32_t {
        IGNORE_CASE = 1,
        MULTILINE = 2
    };
    // Exec results.
    enum Result : int {
        NO_MATCH = 0,
        MATCHED = 1,
        TOO_COMPLEX = -1,
        OUT_OF_MEMORY = -2
    };
    static constexpr uint32_t kStepLimit = 10000000;

    ES_RegExpProgram(const ES_RegExpProgram&) = delete;
    ES_RegExpProgram& operator=(const ES_RegExpProgram&) = delete;
    ~ES_RegExpProgram();

    // Null when the pattern does not compile; *error (when given) then names
    // what is wrong ("out of memory" when that is why).
    static ES_RegExpProgram* Compile(const char* pattern, uint32_t length, uint32_t flags, const char** error);

    // The number of capture slots: the whole match and one per group.
    uint32_t CaptureCount() const { return capture_count; }

    // Tries a match at start, then at each later position up to the end.
    // On MATCHED, captures[2 * i] and captures[2 * i + 1] are the start and
    // end of slot i, both -1 for a group that took part in no match;
    // `captures` holds 2 * CaptureCount() numbers.
    int Exec(const char* subject, uint32_t length, uint32_t start, int32_t* captures) const;

    // The compiler's own records (a parsed pattern's tree and one
    // instruction), declared in the source file.
    struct Instruction;
    struct Node;

private:
    class Parser;
    class Machine;

    ES_RegExpProgram() = default;

    Instruction* code = nullptr;
    uint32_t code_length = 0;
    uint8_t (*classes)[32] = nullptr;
    uint32_t class_count = 0;
    uint32_t capture_count = 1;
    uint32_t register_count = 0;
    uint32_t flags = 0;
    // The byte every match begins with, or -1 when that is not known.
    int first_byte = -1;
};
