// lang/ecmascript/text/ES_RegExpProgram.cpp
// Parsing a pattern into a tree, compiling the tree into machine instructions, and the backtracking machine that runs them.
#include "lang/ecmascript/text/ES_RegExpProgram.h"

#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/text/ES_CaseMapping.h"
#include "lang/ecmascript/runtime/ES_Memory.h"

#include <cstring>
#include <new>
#include <vector>

namespace {
// Turns a regular expression over 8-bit text into an instruction array and matches with it by
// backtracking. Compile runs Parser over the pattern to get a node tree and byte classes, has
// EmitNode flatten the tree through an Emitter, then copies the result into an ES_RegExpProgram.
// Exec tries one start position after another, giving each to Machine::Run. Both halves share a
// slot layout: slots 2n and 2n + 1 hold the bounds of group n, and the registers of repeats follow
// the captures. Pattern errors travel through Parser::error, which the parsing loops test before
// going on.
enum Op : uint8_t {
    OP_CHAR,         // a: the byte
    OP_CHAR_FOLDED,  // a: the byte's upper case; the subject's byte is folded too
    OP_ANY,          // any byte but a line end
    OP_CLASS,        // a: class number
    OP_SPLIT,        // try a first, then b
    OP_JUMP,         // a
    OP_SAVE,         // a: slot := position
    OP_MARK,         // a: register := position
    OP_PROGRESS,     // fails when the position still equals register a
    OP_RESET,        // slots a .. b - 1 := -1
    OP_LINE_START,
    OP_LINE_END,
    OP_WORD_BOUNDARY,
    OP_NOT_WORD_BOUNDARY,
    OP_BACKREFERENCE,  // a: group number
    OP_LOOKAHEAD,      // the body follows up to its OP_MATCH; b: where to go on; a: 1 when negative
    OP_MATCH
};

enum NodeKind : uint8_t {
    N_EMPTY,
    N_CHAR,
    N_ANY,
    N_CLASS,
    N_SEQUENCE,
    N_ALTERNATIVES,
    N_GROUP,
    N_LOOKAHEAD,
    N_REPEAT,
    N_LINE_START,
    N_LINE_END,
    N_WORD_BOUNDARY,
    N_NOT_WORD_BOUNDARY,
    N_BACKREFERENCE
};

// Number stops one below this value, so a written count can never be taken for an open-ended one.
constexpr uint32_t kInfinite = UINT32_MAX;
// Counted repeats copy the code of their body, so a short pattern such as (?:a{1000}){2000} would
// need two million instructions; Emit stops at this limit.
constexpr uint32_t kMaxCode = 1u << 20;
// Parsing, emitting and lookahead matching all recurse with the nesting of the pattern, so this
// also bounds their use of the call stack.
constexpr uint32_t kMaxNesting = 250;

bool IsWordByte(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsLineEnd(int c)
{
    return c == '\n' || c == '\r';
}

// One bit for each byte value: byte c is bit c & 7 of bits[c >> 3], so 'a' (97) is bit 1 of
// bits[12]. Machine::Run tests a copy of these 32 bytes with the same arithmetic, so the layout
// can change only in both places together.
struct ByteSet {
    uint8_t bits[32] = {};
    void Add(int c) { bits[c >> 3] |= uint8_t(1u << (c & 7)); }
    bool Has(int c) const { return bits[c >> 3] & (1u << (c & 7)); }
    void AddRange(int from, int to)
    {
        for (int c = from; c <= to; ++c)
            Add(c);
    }
    void Invert()
    {
        for (uint8_t& b : bits)
            b = uint8_t(~b);
    }
    void AddSet(const ByteSet& other, bool inverted)
    {
        for (int i = 0; i < 32; ++i)
            bits[i] |= inverted ? uint8_t(~other.bits[i]) : other.bits[i];
    }
};

// The class of \d, \s or \w (the letter in lower case).
ByteSet EscapeClass(int letter)
{
    ByteSet set;
    if (letter == 'd') {
        set.AddRange('0', '9');
    } else if (letter == 'w') {
        for (int c = 0; c < 256; ++c)
            if (IsWordByte(c))
                set.Add(c);
    } else {
        for (int c : {int(' '), int('\t'), int('\n'), int('\v'), int('\f'), int('\r'), 0xA0})
            set.Add(c);
    }
    return set;
}
}  // namespace

struct ES_RegExpProgram::Instruction {
    uint8_t op;
    int32_t a;
    int32_t b;
};

// Nodes name their children by index into Parser::nodes, because that vector can move its elements
// as it grows.
struct ES_RegExpProgram::Node {
    NodeKind kind;
    bool greedy = true;
    bool negative = false;
    int32_t value = 0;  // byte, class, group number (-1 none), backreference
    uint32_t min = 0, max = 0;
    uint32_t first_group = 0, end_group = 0;  // groups inside a repeat: [first, end)
    std::vector<uint32_t> children;
};

// Recursive descent over the pattern's bytes: Disjunction calls Alternative, which calls Term,
// which goes on to Group, Escape or Class. p marks the first byte not yet consumed. On an error a
// method sets error and still returns a valid node index, so callers can store the result without
// a test, but the tree must not be used after that.
class ES_RegExpProgram::Parser {
public:
    Parser(const char* pattern, uint32_t length, uint32_t flags)
        : p(reinterpret_cast<const unsigned char*>(pattern)),
          end(p + length),
          folded(flags & IGNORE_CASE)
    {
    }

    const char* error = nullptr;
    std::vector<Node> nodes;
    std::vector<ByteSet> classes;
    uint32_t group_count = 0;

    // The tree's root; error set when the pattern does not parse.
    uint32_t Parse()
    {
        // Without an error, Disjunction returns only at the end or at a ')'. No group is open at
        // this level, so a leftover ')' has no partner.
        uint32_t root = Disjunction(0);
        if (!error && p != end)
            error = *p == ')' ? "unmatched ')'" : "unexpected character";
        return root;
    }

private:
    uint32_t Add(NodeKind kind)
    {
        nodes.push_back(Node());
        nodes.back().kind = kind;
        return uint32_t(nodes.size() - 1);
    }

    uint32_t AddClass(ByteSet set)
    {
        // With the i flag the set itself takes in both cases, so OP_CLASS needs no folding when it
        // runs: [a] becomes the set of 'a' and 'A'.
        if (folded) {
            ByteSet both = set;
            for (int c = 0; c < 256; ++c) {
                if (set.Has(c)) {
                    both.Add(ES_ToLowerByte(static_cast<unsigned char>(c)));
                    both.Add(ES_ToUpperByte(static_cast<unsigned char>(c)));
                }
            }
            set = both;
        }
        classes.push_back(set);
        uint32_t node = Add(N_CLASS);
        nodes[node].value = int32_t(classes.size() - 1);
        return node;
    }

    uint32_t AddChar(int c)
    {
        uint32_t node = Add(N_CHAR);
        nodes[node].value = c;
        return node;
    }

    uint32_t Disjunction(uint32_t depth)
    {
        // The whole pattern is depth 0 and each parenthesis adds one, so 250 nested groups parse
        // and one more is refused.
        if (depth > kMaxNesting) {
            error = "regular expression nested too deeply";
            return Add(N_EMPTY);
        }
        uint32_t first = Alternative(depth);
        if (p == end || *p != '|' || error)
            return first;
        uint32_t alternatives = Add(N_ALTERNATIVES);
        nodes[alternatives].children.push_back(first);
        while (!error && p != end && *p == '|') {
            ++p;
            uint32_t next = Alternative(depth);
            nodes[alternatives].children.push_back(next);
        }
        return alternatives;
    }

    // The sequence may have no children: an empty pattern, "()" or the right side of "a|" gives
    // one that matches without consuming anything.
    uint32_t Alternative(uint32_t depth)
    {
        uint32_t sequence = Add(N_SEQUENCE);
        while (!error && p != end && *p != '|' && *p != ')') {
            uint32_t term = Term(depth);
            nodes[sequence].children.push_back(term);
        }
        return sequence;
    }

    // Reads a decimal number; false when there is none. Numbers saturate.
    bool Number(const unsigned char*& q, uint32_t& value)
    {
        if (q == end || *q < '0' || *q > '9')
            return false;
        uint64_t n = 0;
        while (q != end && *q >= '0' && *q <= '9') {
            n = n * 10 + (*q - '0');
            // Clamping after each digit keeps n small enough that the next multiplication cannot
            // overflow 64 bits.
            if (n > 0xFFFFFFFEu)
                n = 0xFFFFFFFEu;
            ++q;
        }
        value = uint32_t(n);
        return true;
    }

    // A brace quantifier at p: {n}, {n,} or {n,m}. False (p unchanged) when
    // the brace starts no quantifier and is a plain character.
    bool BraceQuantifier(uint32_t& min, uint32_t& max)
    {
        // Works on a copy of p, so nothing is consumed until the closing brace is seen. {2} gives
        // 2 and 2, {2,} gives 2 and kInfinite, {2,5} gives 2 and 5. "{,5}" is no quantifier,
        // because it lacks the first number.
        const unsigned char* q = p + 1;
        if (!Number(q, min))
            return false;
        max = min;
        if (q != end && *q == ',') {
            ++q;
            max = kInfinite;
            Number(q, max);
        }
        if (q == end || *q != '}')
            return false;
        p = q + 1;
        return true;
    }

    uint32_t Term(uint32_t depth)
    {
        int c = *p;
        bool assertion = false;
        // Taken before the atom is parsed, so that afterwards the groups inside the atom are those
        // from groups_before + 1 to group_count.
        uint32_t groups_before = group_count;
        uint32_t atom;
        switch (c) {
        case '^':
            ++p;
            atom = Add(N_LINE_START);
            assertion = true;
            break;
        case '$':
            ++p;
            atom = Add(N_LINE_END);
            assertion = true;
            break;
        case '\\':
            if (p + 1 != end && (p[1] == 'b' || p[1] == 'B')) {
                atom = Add(p[1] == 'b' ? N_WORD_BOUNDARY : N_NOT_WORD_BOUNDARY);
                p += 2;
                assertion = true;
            } else {
                atom = Escape();
            }
            break;
        case '(':
            atom = Group(depth);
            break;
        case '.':
            ++p;
            atom = Add(N_ANY);
            break;
        case '[':
            atom = Class();
            break;
        case '*':
        case '+':
        case '?':
            error = "nothing to repeat";
            return Add(N_EMPTY);
        case '{': {
            uint32_t min, max;
            const unsigned char* at = p;
            // A brace that forms a quantifier has nothing in front of it to repeat here, while one
            // that does not, as in "{x", is an ordinary character.
            if (BraceQuantifier(min, max)) {
                p = at;
                error = "nothing to repeat";
                return Add(N_EMPTY);
            }
            ++p;
            atom = AddChar(c);
            break;
        }
        default:
            ++p;
            atom = AddChar(c);
            break;
        }
        if (error || p == end)
            return atom;
        uint32_t min = 0, max = 0;
        if (*p == '*') {
            min = 0, max = kInfinite, ++p;
        } else if (*p == '+') {
            min = 1, max = kInfinite, ++p;
        } else if (*p == '?') {
            min = 0, max = 1, ++p;
        } else if (*p == '{' && BraceQuantifier(min, max)) {
            if (min > max) {
                error = "numbers out of order in {} quantifier";
                return atom;
            }
        } else {
            return atom;
        }
        // Set for ^, $, \b and \B. A lookahead comes from Group without it, so (?=a)* is accepted
        // while ^* is refused.
        if (assertion) {
            error = "nothing to repeat";
            return atom;
        }
        uint32_t repeat = Add(N_REPEAT);
        // This reference holds only while no node is added, since growth of the vector can move
        // the nodes.
        Node& node = nodes[repeat];
        node.min = min;
        node.max = max;
        // For the repeat in (a)(b(c))* groups_before is 1 and group_count is 3, so the range is 2
        // to 4 with the end left out. An atom without groups gives an empty range.
        node.first_group = groups_before + 1;
        node.end_group = group_count + 1;
        node.children.push_back(atom);
        if (p != end && *p == '?') {
            nodes[repeat].greedy = false;
            ++p;
        }
        return repeat;
    }

    uint32_t Group(uint32_t depth)
    {
        ++p;
        NodeKind kind = N_GROUP;
        int32_t number = -1;
        bool negative = false;
        if (p != end && *p == '?') {
            if (p + 1 == end) {
                error = "invalid group";
                return Add(N_EMPTY);
            }
            if (p[1] == ':') {
                kind = N_GROUP;
            } else if (p[1] == '=' || p[1] == '!') {
                kind = N_LOOKAHEAD;
                negative = p[1] == '!';
            } else {
                error = "invalid group";
                return Add(N_EMPTY);
            }
            p += 2;
        } else {
            // Numbered at the opening parenthesis, before the body is parsed, so ((a)b) gives 1 to
            // the outer group and 2 to the inner one. Groups that start with "?:" and lookaheads
            // keep -1, and no positions are saved for them.
            number = int32_t(++group_count);
        }
        uint32_t body = Disjunction(depth + 1);
        if (error)
            return body;
        if (p == end || *p != ')') {
            error = "unterminated parenthetical";
            return body;
        }
        ++p;
        uint32_t node = Add(kind);
        nodes[node].value = number;
        nodes[node].negative = negative;
        nodes[node].children.push_back(body);
        return node;
    }

    // One character of an escape that stands for a character: the byte,
    // -1 for a class escape (its set in *set, inverted when *inverted),
    // -2 for a character above 255 (which no 8-bit text holds).
    int EscapedCharacter(ByteSet* set, bool* inverted, bool in_class)
    {
        // p is just past the backslash and must not be at the end; both callers test that first.
        int c = *p++;
        switch (c) {
        case 'd':
        case 'D':
        case 'w':
        case 'W':
        case 's':
        case 'S':
            *set = EscapeClass(c | 0x20);
            *inverted = c < 'a';
            // Setting bit 0x20 turns 'D' into 'd', and capitals sort below 'a', so \D, \W and \S
            // report their set as inverted.
            return -1;
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        case 'b':
            // Outside a class \b is a word boundary, which Term takes before it would call Escape.
            return in_class ? '\b' : 'b';
        case 'c':
            // Both cases of a letter give the same control character: 'J' is 74 and 'j' is 106,
            // and each leaves 10, the line feed.
            if (p != end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
                return *p++ % 32;
            --p;  // "\c" without a letter stands for itself
            return '\\';
        case 'x':
            if (end - p >= 2 && ES_HexDigitValue(p[0]) >= 0 && ES_HexDigitValue(p[1]) >= 0) {
                int value = ES_HexDigitValue(p[0]) * 16 + ES_HexDigitValue(p[1]);
                p += 2;
                return value;
            }
            return 'x';
        case 'u':
            if (end - p >= 4 && ES_HexDigitValue(p[0]) >= 0 && ES_HexDigitValue(p[1]) >= 0 &&
                ES_HexDigitValue(p[2]) >= 0 && ES_HexDigitValue(p[3]) >= 0) {
                int value =
                    ((ES_HexDigitValue(p[0]) * 16 + ES_HexDigitValue(p[1])) * 16 + ES_HexDigitValue(p[2])) * 16 +
                    ES_HexDigitValue(p[3]);
                p += 4;
                return value > 255 ? -2 : value;
            }
            return 'u';
        case '0':
            if (p == end || *p < '0' || *p > '9')
                return 0;
            [[fallthrough]];
        default:
            if (c >= '0' && c <= '7') {
                // An octal escape (only in classes; outside them a digit
                // names a group).
                int value = c - '0';
                // Takes at most three digits and no value above 255. \101 goes through 1 and 8 to
                // 65, while \400 stops at 32 because 32 * 8 is 256, and its last 0 stays in the
                // pattern as a character of its own.
                for (int i = 0; i < 2 && p != end && *p >= '0' && *p <= '7' && value * 8 + (*p - '0') < 256; ++i)
                    value = value * 8 + (*p++ - '0');
                return value;
            }
            return c;
        }
    }

    uint32_t Escape()
    {
        ++p;
        if (p == end) {
            error = "\\ at end of pattern";
            return Add(N_EMPTY);
        }
        // All the digits belong to the number, so \12 means group 12 and not group 1 followed by a
        // 2. Compile tests whether the group exists, because it may open later in the pattern.
        if (*p >= '1' && *p <= '9') {
            uint32_t number = 0;
            Number(p, number);
            uint32_t node = Add(N_BACKREFERENCE);
            nodes[node].value = int32_t(number);
            return node;
        }
        ByteSet set;
        bool inverted = false;
        int c = EscapedCharacter(&set, &inverted, false);
        if (c == -1) {
            if (inverted)
                set.Invert();
            return AddClass(set);
        }
        // An empty class matches no byte, which suits a character the text cannot hold, and the
        // rest of the pattern still compiles.
        if (c == -2)
            return AddClass(ByteSet());
        return AddChar(c);
    }

    uint32_t Class()
    {
        ++p;
        bool negated = p != end && *p == '^';
        if (negated)
            ++p;
        ByteSet set;
        for (;;) {
            if (p == end) {
                error = "unterminated character class";
                return Add(N_EMPTY);
            }
            // Tested before a member is read, so [] is an empty class that matches nothing and [^]
            // is its complement, which matches any byte.
            if (*p == ']') {
                ++p;
                break;
            }
            int low = ClassAtom(set);
            if (error)
                return Add(N_EMPTY);
            // A '-' makes a range only with something on both sides. In [a-] it fails this test
            // and is read as a plain member on the next round.
            if (p + 1 < end && *p == '-' && p[1] != ']') {
                ++p;
                int high = ClassAtom(set);
                if (error)
                    return Add(N_EMPTY);
                // ClassAtom has already added the set of an escape, so only the '-' and a plain
                // end are still to add: [\d-x] holds the digits, '-' and 'x'.
                if (low < 0 || high < 0) {
                    // A class escape at either end: the '-' is a character.
                    set.Add('-');
                    if (low >= 0)
                        set.Add(low);
                    if (high >= 0)
                        set.Add(high);
                    continue;
                }
                if (low > high) {
                    error = "range out of order in character class";
                    return Add(N_EMPTY);
                }
                set.AddRange(low, high);
                continue;
            }
            if (low >= 0)
                set.Add(low);
        }
        // Case partners go in before the complement, so [^a] with the i
        // flag refuses "A" too.
        uint32_t node = AddClass(set);
        if (negated)
            classes[nodes[node].value].Invert();
        return node;
    }

    // One member of a class: its byte, or -1 after adding a class escape's
    // set (or nothing, for a character above 255).
    int ClassAtom(ByteSet& set)
    {
        if (*p != '\\')
            return *p++;
        ++p;
        if (p == end) {
            error = "\\ at end of pattern";
            return -1;
        }
        ByteSet escape_set;
        bool inverted = false;
        int c = EscapedCharacter(&escape_set, &inverted, true);
        if (c == -1) {
            set.AddSet(escape_set, inverted);
            return -1;
        }
        return c == -2 ? -1 : c;
    }

    const unsigned char* p;
    const unsigned char* end;
    bool folded;
};

// Runs the code on one subject. steps points at a counter owned by the Exec call, so all start
// positions and all nested lookahead runs draw on one budget.
class ES_RegExpProgram::Machine {
public:
    Machine(const ES_RegExpProgram& program, const unsigned char* subject, uint32_t length, uint32_t* steps)
        : program(program),
          s(subject),
          length(length),
          steps(steps)
    {
    }

    // Runs from pc at pos with the slots given (captures, then registers):
    // MATCHED with *end_out and the slots of the match, NO_MATCH, or
    // TOO_COMPLEX.
    int Run(uint32_t pc, uint32_t pos, std::vector<int32_t>& slots, uint32_t* end_out)
    {
        struct Entry {
            int32_t pc;  // >= 0: an alternative (pc, position); < 0: restore slot -1 - pc to value
            int32_t value;
        };
        // Choices and undo records share one stack in the order they were made, so popping back to
        // a choice leaves the slots as they were when it was pushed. Slot 0 is recorded as -1 and
        // slot 5 as -6, which keeps undo records apart from code addresses.
        std::vector<Entry> stack;
        const Instruction* code = program.code;
        bool multiline = program.flags & MULTILINE;
        for (;;) {
            // Backtracking can take time exponential in the length of the subject, as (a+)+b does
            // on a long run of a's. Counting steps turns that into TOO_COMPLEX.
            if (++*steps > kStepLimit)
                return TOO_COMPLEX;
            const Instruction& in = code[pc];
            bool ok = true;
            switch (in.op) {
            case OP_CHAR:
                // The length test comes first here and in the other consuming instructions, so s
                // is not read past its end.
                ok = pos < length && s[pos] == in.a;
                if (ok)
                    ++pos, ++pc;
                break;
            case OP_CHAR_FOLDED:
                ok = pos < length && ES_ToUpperByte(s[pos]) == in.a;
                if (ok)
                    ++pos, ++pc;
                break;
            case OP_ANY:
                ok = pos < length && !IsLineEnd(s[pos]);
                if (ok)
                    ++pos, ++pc;
                break;
            case OP_CLASS: {
                ok = pos < length && (program.classes[in.a][s[pos] >> 3] & (1u << (s[pos] & 7)));
                if (ok)
                    ++pos, ++pc;
                break;
            }
            case OP_SPLIT:
                // The second way is stored with the present position and is taken up only if
                // everything tried after the first one fails.
                stack.push_back({in.b, int32_t(pos)});
                pc = uint32_t(in.a);
                break;
            case OP_JUMP:
                pc = uint32_t(in.a);
                break;
            case OP_SAVE:
            case OP_MARK:
                // The old value is pushed before it is overwritten, so that backtracking past this
                // point brings it back.
                stack.push_back({-1 - in.a, slots[in.a]});
                slots[in.a] = int32_t(pos);
                ++pc;
                break;
            case OP_PROGRESS:
                // A round that consumed nothing is refused; without this, (?:a*)* could go round
                // at one position without end. pc moves on even when the test fails, because
                // backtracking replaces both pc and pos, and the assertions below rely on the
                // same.
                ok = slots[in.a] != int32_t(pos);
                ++pc;
                break;
            case OP_RESET:
                for (int32_t slot = in.a; slot < in.b; ++slot) {
                    if (slots[slot] != -1) {
                        stack.push_back({-1 - slot, slots[slot]});
                        slots[slot] = -1;
                    }
                }
                ++pc;
                break;
            case OP_LINE_START:
                // At position 0 the first test decides, so s[pos - 1] is not read there.
                // OP_LINE_END guards s[pos] at the end of the text in the same way.
                ok = pos == 0 || (multiline && IsLineEnd(s[pos - 1]));
                ++pc;
                break;
            case OP_LINE_END:
                ok = pos == length || (multiline && IsLineEnd(s[pos]));
                ++pc;
                break;
            case OP_WORD_BOUNDARY:
            case OP_NOT_WORD_BOUNDARY: {
                // Positions outside the text count as no word character, so \b matches before the
                // c and after the t of "cat".
                bool before = pos > 0 && IsWordByte(s[pos - 1]);
                bool after = pos < length && IsWordByte(s[pos]);
                ok = (before != after) == (in.op == OP_WORD_BOUNDARY);
                ++pc;
                break;
            }
            case OP_BACKREFERENCE: {
                int32_t from = slots[2 * in.a], to = slots[2 * in.a + 1];
                // A group that took no part, or is still open, has no complete bounds, and a
                // reference to it matches the empty string. So (a\1) matches "a".
                if (from >= 0 && to >= from) {
                    uint32_t n = uint32_t(to - from);
                    // pos is at most length, so the subtraction cannot wrap, while the sum pos + n
                    // might.
                    ok = n <= length - pos;
                    for (uint32_t i = 0; ok && i < n; ++i) {
                        unsigned char x = s[from + i], y = s[pos + i];
                        ok = x == y || (program.flags & IGNORE_CASE && ES_ToUpperByte(x) == ES_ToUpperByte(y));
                    }
                    if (ok)
                        pos += n;
                }
                ++pc;
                break;
            }
            case OP_LOOKAHEAD: {
                // The body runs with its own copy of the slots and its own stack, so what it sets
                // or leaves untried does not reach the outer run unless copied below. The nested
                // call ends at the OP_MATCH that EmitNode puts after the body.
                std::vector<int32_t> inner(slots);
                uint32_t inner_end = 0;
                int r = Run(pc + 1, pos, inner, &inner_end);
                if (r == TOO_COMPLEX)
                    return r;
                bool negative = in.a != 0;
                ok = (r == MATCHED) != negative;
                // A negative lookahead succeeds when its body found no match, so it has no
                // captures to hand over.
                if (ok && !negative) {
                    // What the lookahead captured stays; it is not tried again.
                    for (uint32_t slot = 0; slot < 2 * program.capture_count; ++slot) {
                        if (inner[slot] != slots[slot]) {
                            stack.push_back({-1 - int32_t(slot), slots[slot]});
                            slots[slot] = inner[slot];
                        }
                    }
                }
                // pos stays where it was, because a lookahead consumes nothing.
                pc = uint32_t(in.b);
                break;
            }
            case OP_MATCH:
                *end_out = pos;
                return MATCHED;
            default:
                ok = false;
                break;
            }
            if (ok)
                continue;
            // Back to the newest alternative, undoing the slots set since.
            for (;;) {
                if (stack.empty())
                    return NO_MATCH;
                Entry e = stack.back();
                stack.pop_back();
                if (e.pc < 0) {
                    slots[uint32_t(-1 - e.pc)] = e.value;
                    continue;
                }
                pc = uint32_t(e.pc);
                pos = uint32_t(e.value);
                break;
            }
            if (++*steps > kStepLimit)
                return TOO_COMPLEX;
        }
    }

private:
    const ES_RegExpProgram& program;
    const unsigned char* s;
    uint32_t length;
    uint32_t* steps;
};

namespace {
// Collects the code in three parallel arrays whose common index is the code address. capture_slots
// has to be set before EmitNode is called, because register slots are counted from it.
struct Emitter {
    std::vector<ES_RegExpProgram::Node>* nodes;
    std::vector<uint8_t> ops;
    std::vector<int32_t> as, bs;
    uint32_t registers = 0;
    uint32_t capture_slots = 0;
    bool folded = false;
    bool too_large = false;

    uint32_t Emit(uint8_t op, int32_t a = 0, int32_t b = 0)
    {
        // At the limit the instruction is dropped and the last index is returned, so callers can
        // go on patching as and bs within bounds. Compile sees too_large and discards the code.
        if (ops.size() >= kMaxCode) {
            too_large = true;
            return uint32_t(ops.size() ? ops.size() - 1 : 0);
        }
        ops.push_back(op);
        as.push_back(a);
        bs.push_back(b);
        return uint32_t(ops.size() - 1);
    }
    int32_t Here() const { return int32_t(ops.size()); }
};
}  // namespace

namespace {
// Appends the code of a node and its children so that it is entered at its first instruction and
// falls through at its end to whatever is emitted next. The target of a forward jump is unknown
// when the jump is emitted, so it is patched in later.
template <typename NodeT>
void EmitNode(Emitter& e, uint32_t index)
{
    if (e.too_large)
        return;
    const NodeT& node = (*e.nodes)[index];
    switch (node.kind) {
    case N_EMPTY:
        break;
    case N_CHAR:
        // Only a byte with two cases needs the folded instruction. A digit stays OP_CHAR even with
        // the i flag, which also lets Compile use it as first_byte.
        if (e.folded && ES_ToUpperByte(uint8_t(node.value)) != ES_ToLowerByte(uint8_t(node.value)))
            e.Emit(OP_CHAR_FOLDED, ES_ToUpperByte(uint8_t(node.value)));
        else
            e.Emit(OP_CHAR, node.value);
        break;
    case N_ANY:
        e.Emit(OP_ANY);
        break;
    case N_CLASS:
        e.Emit(OP_CLASS, node.value);
        break;
    case N_SEQUENCE:
        for (uint32_t child : node.children)
            EmitNode<NodeT>(e, child);
        break;
    case N_ALTERNATIVES: {
        // For a|b the code is 0 SPLIT 1 3, 1 CHAR a, 2 JUMP 4, 3 CHAR b, with 4 the code that
        // follows. Each alternative but the last needs a jump over the rest, and those jumps are
        // patched once the end is known.
        std::vector<uint32_t> jumps;
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i + 1 < node.children.size()) {
                uint32_t split = e.Emit(OP_SPLIT);
                e.as[split] = e.Here();
                EmitNode<NodeT>(e, node.children[i]);
                jumps.push_back(e.Emit(OP_JUMP));
                e.bs[split] = e.Here();
            } else {
                EmitNode<NodeT>(e, node.children[i]);
            }
        }
        for (uint32_t jump : jumps)
            e.as[jump] = e.Here();
        break;
    }
    case N_GROUP:
        // Group 2 saves its start in slot 4 and its end in slot 5. Group 0 has no save
        // instructions; Exec fills slots 0 and 1 itself.
        if (node.value >= 0)
            e.Emit(OP_SAVE, 2 * node.value);
        EmitNode<NodeT>(e, node.children[0]);
        if (node.value >= 0)
            e.Emit(OP_SAVE, 2 * node.value + 1);
        break;
    case N_LOOKAHEAD: {
        uint32_t look = e.Emit(OP_LOOKAHEAD, node.negative ? 1 : 0);
        EmitNode<NodeT>(e, node.children[0]);
        e.Emit(OP_MATCH);
        e.bs[look] = e.Here();
        break;
    }
    case N_REPEAT: {
        // Captures inside the atom start each round undefined.
        int32_t reset_from = int32_t(2 * node.first_group), reset_to = int32_t(2 * node.end_group);
        bool resets = node.end_group > node.first_group;
        // Required rounds are written out one after another without a progress test, since they
        // may match nothing: (?:a*){2} has to match the empty string.
        for (uint32_t i = 0; i < node.min && !e.too_large; ++i) {
            if (resets)
                e.Emit(OP_RESET, reset_from, reset_to);
            EmitNode<NodeT>(e, node.children[0]);
        }
        if (node.max == node.min)
            break;
        // One register serves all rounds of this repeat, because each round sets it at its start
        // and tests it at its end, before the next begins.
        int32_t reg = int32_t(e.capture_slots + e.registers++);
        if (node.max == kInfinite) {
            // For a* this gives 0 SPLIT 1 5, 1 MARK, 2 CHAR a, 3 PROGRESS, 4 JUMP 0, with 5 the
            // code after the loop. The lazy a*? gets SPLIT 5 1 instead, so it tries to leave
            // before it tries another round.
            uint32_t split = e.Emit(OP_SPLIT);
            int32_t body = e.Here();
            e.Emit(OP_MARK, reg);
            if (resets)
                e.Emit(OP_RESET, reset_from, reset_to);
            EmitNode<NodeT>(e, node.children[0]);
            e.Emit(OP_PROGRESS, reg);
            e.Emit(OP_JUMP, int32_t(split));
            int32_t after = e.Here();
            e.as[split] = node.greedy ? body : after;
            e.bs[split] = node.greedy ? after : body;
            break;
        }
        std::vector<uint32_t> splits;
        for (uint32_t i = node.min; i < node.max && !e.too_large; ++i) {
            // Each optional round begins with a split that can leave straight for the end. For
            // a{1,3} the required a is at 0, the splits are at 1 and 5, and both leave for 9.
            splits.push_back(e.Emit(OP_SPLIT));
            e.as[splits.back()] = e.Here();
            e.Emit(OP_MARK, reg);
            if (resets)
                e.Emit(OP_RESET, reset_from, reset_to);
            EmitNode<NodeT>(e, node.children[0]);
            e.Emit(OP_PROGRESS, reg);
        }
        int32_t after = e.Here();
        for (uint32_t split : splits) {
            // as has held the body's address until now, because the exit is known only after the
            // last round is emitted.
            int32_t body = e.as[split];
            e.as[split] = node.greedy ? body : after;
            e.bs[split] = node.greedy ? after : body;
        }
        break;
    }
    case N_LINE_START:
        e.Emit(OP_LINE_START);
        break;
    case N_LINE_END:
        e.Emit(OP_LINE_END);
        break;
    case N_WORD_BOUNDARY:
        e.Emit(OP_WORD_BOUNDARY);
        break;
    case N_NOT_WORD_BOUNDARY:
        e.Emit(OP_NOT_WORD_BOUNDARY);
        break;
    case N_BACKREFERENCE:
        e.Emit(OP_BACKREFERENCE, node.value);
        break;
    }
}
}  // namespace

ES_RegExpProgram::~ES_RegExpProgram()
{
    delete[] code;
    delete[] classes;
}

ES_RegExpProgram* ES_RegExpProgram::Compile(const char* pattern, uint32_t length, uint32_t flags, const char** error)
{
    // This text covers a real allocation failure. Other failures put their own text here first and
    // throw the same exception, so all leave through the one handler below.
    const char* failure = "out of memory";
    try {
        Parser parser(pattern, length, flags);
        uint32_t root = parser.Parse();
        if (parser.error) {
            failure = parser.error;
            throw std::bad_alloc();
        }
        // A backreference to a group the pattern does not have is an error,
        // as the language defines it.
        for (const Node& node : parser.nodes) {
            // The unsigned comparison also catches huge numbers that turned negative when stored:
            // 4294967294 is held as -2 and reads back as 4294967294.
            if (node.kind == N_BACKREFERENCE && uint32_t(node.value) > parser.group_count) {
                failure = "reference to a group the pattern does not have";
                throw std::bad_alloc();
            }
        }
        Emitter e;
        e.nodes = &parser.nodes;
        e.folded = flags & IGNORE_CASE;
        // Includes the pair of group 0, so with two groups the captures take slots 0 to 5 and the
        // first register is slot 6.
        e.capture_slots = 2 * (parser.group_count + 1);
        EmitNode<Node>(e, root);
        e.Emit(OP_MATCH);
        if (e.too_large) {
            failure = "regular expression too large";
            throw std::bad_alloc();
        }
        auto* program = new (std::nothrow) ES_RegExpProgram();
        if (!program)
            throw std::bad_alloc();
        program->code = new (std::nothrow) Instruction[e.ops.size()];
        // The extra row keeps the array from having size zero when the pattern has no classes.
        program->classes = new (std::nothrow) uint8_t[parser.classes.size() + 1][32];
        if (!program->code || !program->classes) {
            // Both pointers have been assigned by now and deleting a null one does nothing, so the
            // destructor can clean up whichever allocation failed.
            delete program;
            throw std::bad_alloc();
        }
        for (std::size_t i = 0; i < e.ops.size(); ++i)
            program->code[i] = {e.ops[i], e.as[i], e.bs[i]};
        for (std::size_t i = 0; i < parser.classes.size(); ++i)
            std::memcpy(program->classes[i], parser.classes[i].bits, 32);
        program->code_length = uint32_t(e.ops.size());
        program->class_count = uint32_t(parser.classes.size());
        program->capture_count = parser.group_count + 1;
        program->register_count = e.registers;
        program->flags = flags;
        // Code that begins with OP_CHAR can match only where that byte stands, which lets Exec
        // skip ahead. Alternatives, loops such as a* and capturing groups begin with another
        // instruction and so do not set this.
        if (program->code[0].op == OP_CHAR)
            program->first_byte = program->code[0].a;
        return program;
    } catch (const std::bad_alloc&) {
        if (error)
            *error = failure;
        return nullptr;
    }
}

int ES_RegExpProgram::Exec(const char* subject, uint32_t length, uint32_t start, int32_t* captures) const
{
    try {
        const auto* s = reinterpret_cast<const unsigned char*>(subject);
        uint32_t steps = 0;
        Machine machine(*this, s, length, &steps);
        std::vector<int32_t> slots(2 * capture_count + register_count);
        // at may equal length, because a pattern that accepts the empty string can match at the
        // very end. A start beyond the end gives NO_MATCH at once.
        for (uint32_t at = start; at <= length; ++at) {
            if (first_byte >= 0) {
                const void* found = at < length ? std::memchr(s + at, first_byte, length - at) : nullptr;
                // If the byte does not occur in the rest of the text, no later start can match
                // either, so the whole search ends.
                if (!found)
                    return NO_MATCH;
                at = uint32_t(static_cast<const unsigned char*>(found) - s);
            }
            // -1 marks a slot as unset. The zeros of a new vector would read as position 0 and
            // make unused groups look matched.
            std::fill(slots.begin(), slots.end(), -1);
            uint32_t end = 0;
            int r = machine.Run(0, at, slots, &end);
            // The step count is not reset between starts, so another attempt would run into the
            // limit immediately.
            if (r == TOO_COMPLEX)
                return r;
            if (r == MATCHED) {
                slots[0] = int32_t(at);
                slots[1] = int32_t(end);
                // The registers are left out, so the caller needs room for the captures alone.
                // Without a match the caller's array is not touched.
                for (uint32_t i = 0; i < 2 * capture_count; ++i)
                    captures[i] = slots[i];
                return MATCHED;
            }
        }
        return NO_MATCH;
    } catch (const std::bad_alloc&) {
        return OUT_OF_MEMORY;
    }
}
