// lang/ecmascript/parser/ES_Token.cpp
// Names of the token codes.
#include "lang/ecmascript/parser/ES_Token.h"

#include <cstring>

namespace {

// Indexed by token code minus JS_OP_ADD_ASSIGNMENT, so the entries must stay in enum order:
// JS_IDENTIFIER is 281, and 281 - 257 = 24 picks "IDENTIFIER".
const char* const kNamedTokens[] = {
    "OP_ADD_ASSIGNMENT",
    "OP_SUB_ASSIGNMENT",
    "OP_MUL_ASSIGNMENT",
    "OP_DIV_ASSIGNMENT",
    "OP_REM_ASSIGNMENT",
    "OP_AND_ASSIGNMENT",
    "OP_XOR_ASSIGNMENT",
    "OP_OR_ASSIGNMENT",
    "OP_LEFT_SHIFT_ASSIGNMENT",
    "OP_RIGHT_SHIFT_ASSIGNMENT",
    "OP_UNS_RIGHT_SHIFT_ASSIGNMENT",
    "OP_NOT_EQUAL",
    "OP_NOT_STRICT_EQUAL",
    "OP_EQUAL",
    "OP_STRICT_EQUAL",
    "OP_LT_OR_EQUAL",
    "OP_GT_OR_EQUAL",
    "OP_INCREMENT",
    "OP_DECREMENT",
    "OP_LOGICAL_AND",
    "OP_LOGICAL_OR",
    "OP_LEFT_SHIFT",
    "OP_RIGHT_SHIFT",
    "OP_UNS_RIGHT_SHIFT",
    "IDENTIFIER",
    "STRING",
    "REGULAR_EXPRESSION",
    "NUMERIC_LITERAL",
    "DO",
    "IF",
    "IN",
    "FOR",
    "NEW",
    "TRY",
    "VAR",
    "CASE",
    "ELSE",
    "NULL",
    "TRUE",
    "THIS",
    "VOID",
    "WITH",
    "BREAK",
    "CATCH",
    "FALSE",
    "THROW",
    "WHILE",
    "DELETE",
    "RETURN",
    "SWITCH",
    "TYPEOF",
    "DEFAULT",
    "FINALLY",
    "CONTINUE",
    "FUNCTION",
    "INSTANCEOF",
    "IE_TERMINATOR",
    "LINE_TERM",
    "FUNCTION_BODY",
    "RESERVED",
    "ILLEGAL",
};

// Catches an entry added or dropped on one side only; two swapped names would still compile.
static_assert(sizeof kNamedTokens / sizeof kNamedTokens[0] == JS_ILLEGAL - JS_OP_ADD_ASSIGNMENT + 1);

const char kSingles[] = ",[]{}:=;().+-~!*%/<>&^|?";

// "'c'" for each single-character token, NUL-separated.
struct SingleNames {
    // One row per character of kSingles, at the same index; sizeof also counts the closing NUL,
    // whose row is never handed out.
    char names[sizeof kSingles][4];
    SingleNames()
    {
        for (unsigned i = 0; i < sizeof kSingles; ++i) {
            names[i][0] = '\'';
            names[i][1] = kSingles[i];
            names[i][2] = '\'';
            names[i][3] = '\0';
        }
    }
};

}  // namespace

const char* ES_TokenName(int token)
{
    if (token == JS_END_OF_INPUT)
        return "END";
    if (token >= JS_OP_ADD_ASSIGNMENT && token <= JS_ILLEGAL)
        return kNamedTokens[token - JS_OP_ADD_ASSIGNMENT];
    // strchr converts its argument to char, so without the upper bound a code such as 556 could
    // match ',' (556 - 512 = 44).
    if (token > 0 && token < 128) {
        const char* found = std::strchr(kSingles, token);
        if (found) {
            // Built on the first lookup and kept until the program ends, so callers may hold the
            // pointer without freeing it. '+' is at offset 11 and yields row 11.
            static const SingleNames singles;
            return singles.names[found - kSingles];
        }
    }
    return "?";
}
