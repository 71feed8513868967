// lang/ecmascript/parser/ES_Lexer.cpp
// Longest-match scanning of script text across pieces: comments, line terminators, operators, numbers, words, strings and regular-expression literals.
#include "lang/ecmascript/parser/ES_Lexer.h"

#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/parser/ES_Token.h"

#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// This test and the ones below take the int that ByteAt returns, and -1 for the end of the input
// fails each of them. They compare ASCII values and ignore the locale, so a byte above 127 is no
// letter, digit or blank.
bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}
bool IsHexDigit(int c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Expects a byte that passed IsHexDigit. Setting bit 0x20 folds upper case to lower: 'F' becomes
// 'f', and 'f' - 'a' + 10 is 15.
int HexValue(int c)
{
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
bool IsWordStart(int c)
{
    return IsLetter(c) || c == '_' || c == '$';
}
bool IsWordPart(int c)
{
    return IsWordStart(c) || IsDigit(c);
}
bool IsLineTerminator(int c)
{
    return c == '\n' || c == '\r';
}
bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

struct Keyword {
    const char* text;
    int token;
};

// Searched with whole-word comparison, so the order of the rows does not affect the result.
// ScanWord and ES_IsKeyword both read it, so a row added here changes both.
const Keyword kKeywords[] = {
    {"do", JS_STMNT_DO},
    {"if", JS_STMNT_IF},
    {"in", JS_STMNT_IN},
    {"for", JS_STMNT_FOR},
    {"new", JS_OP_NEW},
    {"try", JS_STMNT_TRY},
    {"var", JS_STMNT_VAR},
    {"case", JS_STMNT_CASE},
    {"else", JS_STMNT_ELSE},
    {"null", JS_NULL},
    {"true", JS_TRUE},
    {"this", JS_THIS},
    {"void", JS_OP_VOID},
    {"with", JS_STMNT_WITH},
    {"break", JS_STMNT_BREAK},
    {"catch", JS_STMNT_CATCH},
    {"false", JS_FALSE},
    {"throw", JS_STMNT_THROW},
    {"while", JS_STMNT_WHILE},
    {"delete", JS_OP_DELETE},
    {"return", JS_STMNT_RETURN},
    {"switch", JS_STMNT_SWITCH},
    {"typeof", JS_OP_TYPEOF},
    {"default", JS_STMNT_DEFAULT},
    {"finally", JS_STMNT_FINALLY},
    {"continue", JS_STMNT_CONTINUE},
    {"function", JS_STMNT_FUNCTION},
    {"instanceof", JS_OP_INSTANCEOF},
    // Future reserved words.
    {"abstract", JS_RESERVED},
    {"boolean", JS_RESERVED},
    {"byte", JS_RESERVED},
    {"char", JS_RESERVED},
    {"class", JS_RESERVED},
    {"const", JS_RESERVED},
    {"debugger", JS_RESERVED},
    {"double", JS_RESERVED},
    {"enum", JS_RESERVED},
    {"export", JS_RESERVED},
    {"extends", JS_RESERVED},
    {"final", JS_RESERVED},
    {"float", JS_RESERVED},
    {"goto", JS_RESERVED},
    {"implements", JS_RESERVED},
    {"import", JS_RESERVED},
    {"int", JS_RESERVED},
    {"interface", JS_RESERVED},
    {"long", JS_RESERVED},
    {"native", JS_RESERVED},
    {"package", JS_RESERVED},
    {"private", JS_RESERVED},
    {"protected", JS_RESERVED},
    {"public", JS_RESERVED},
    {"short", JS_RESERVED},
    {"static", JS_RESERVED},
    {"super", JS_RESERVED},
    {"synchronized", JS_RESERVED},
    {"throws", JS_RESERVED},
    {"transient", JS_RESERVED},
    {"volatile", JS_RESERVED},
};

// Decimal text is read with '.' as the decimal point whatever the process
// locale says.
double DecimalTextToDouble(const char* text)
{
    // Created on the first call and kept from then on. If it cannot be made, strtod stands in and
    // follows the decimal point of the process locale.
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (c_locale)
        return strtod_l(text, nullptr, c_locale);
    return std::strtod(text, nullptr);
}

}  // namespace

bool ES_IsKeyword(const char* text)
{
    for (const Keyword& keyword : kKeywords)
        if (std::strcmp(keyword.text, text) == 0)
            return true;
    return false;
}

ES_Lexer::~ES_Lexer()
{
    ES_Free(text);
}

// Treats the text as a list of one piece. The list is a member, so pieces then points into this
// very object.
void ES_Lexer::SetInput(const char* input, uint32_t length)
{
    single = {input, length};
    SetInputPieces(&single, 1);
}

// Starts over at the first byte and forgets an earlier memory failure. The text buffer is kept,
// since the scanning methods that fill it clear it first.
void ES_Lexer::SetInputPieces(const ES_TextPiece* list, uint32_t count)
{
    pieces = list;
    piece_count = count;
    current = Normalized({0, 0});
    line = column = token_line = token_column = 1;
    out_of_memory = false;
}

// Moves a cursor at the end of a piece to the next piece that has bytes, passing over empty ones.
// With the pieces "ab", "" and "c", {0, 2} becomes {2, 0}. A normalised cursor is on a readable
// byte or has piece equal to piece_count; ByteAt and AdvanceTo rely on that.
ES_Lexer::Cursor ES_Lexer::Normalized(Cursor c) const
{
    while (c.piece < piece_count && c.offset >= pieces[c.piece].length) {
        ++c.piece;
        c.offset = 0;
    }
    return c;
}

int ES_Lexer::ByteAt(Cursor c) const
{
    if (c.piece >= piece_count)
        return -1;
    // The unsigned cast keeps bytes from 128 up positive, so none can be mistaken for the -1 that
    // marks the end.
    return static_cast<unsigned char>(pieces[c.piece].text[c.offset]);
}

void ES_Lexer::Step(Cursor& c) const
{
    if (c.piece >= piece_count)
        return;
    ++c.offset;
    c = Normalized(c);
}

int ES_Lexer::Peek(uint32_t ahead) const
{
    Cursor c = current;
    for (uint32_t i = 0; i < ahead; ++i)
        Step(c);
    return ByteAt(c);
}

// Moves by one byte and keeps line and column in step with it. Code that only looks ahead uses
// Step on a copy of the cursor, which leaves the position alone.
void ES_Lexer::Advance()
{
    const int b = ByteAt(current);
    if (b < 0)
        return;
    Step(current);
    // A CR followed by LF does not end the line; the LF does, so the pair counts once. The test
    // comes after Step and so also works when the two bytes lie in different pieces.
    if (b == '\n' || (b == '\r' && ByteAt(current) != '\n')) {
        ++line;
        column = 1;
    } else {
        ++column;
    }
}

// The end must be a normalised cursor at or ahead of the current one. Any other is never met, and
// the loop would not finish.
void ES_Lexer::AdvanceTo(Cursor end)
{
    while (current.piece != end.piece || current.offset != end.offset)
        Advance();
}

bool ES_Lexer::Keep(int byte)
{
    // Grows one byte early: a buffer of 64 is doubled once 63 bytes are held. The new block is
    // made before the old one is freed, so a failure leaves the text intact and sets
    // out_of_memory, after which Scan answers JS_END_OF_INPUT.
    if (text_length + 1 >= text_capacity) {
        // Growth stops at 2^30 bytes, which keeps the doubled capacity within 32 bits.
        if (text_capacity >= 0x40000000u) {
            out_of_memory = true;
            return false;
        }
        const uint32_t capacity = text_capacity ? text_capacity * 2 : 64;
        char* grown = static_cast<char*>(ES_Malloc(capacity));
        if (!grown) {
            out_of_memory = true;
            return false;
        }
        if (text_length)
            std::memcpy(grown, text, text_length);
        ES_Free(text);
        text = grown;
        text_capacity = capacity;
    }
    text[text_length++] = static_cast<char>(byte);
    return true;
}

// Puts a NUL after the text for the C string functions, then takes it out of the count again, so
// text_length stays the length of the token itself.
bool ES_Lexer::FinishText()
{
    if (!Keep(0))
        return false;
    --text_length;
    return true;
}

int ES_Lexer::Scan(bool division, ES_TokenValue& value)
{
    if (out_of_memory)
        return JS_END_OF_INPUT;
    // Blanks, comments and unknown bytes go round again; everything else returns. The position is
    // noted at the top of each round, so it ends up at the token and not at what was skipped
    // before it.
    for (;;) {
        token_line = line;
        token_column = column;
        const int c = ByteAt(current);
        if (c < 0)
            return JS_END_OF_INPUT;
        if (IsBlank(c)) {
            Advance();
            continue;
        }
        if (IsLineTerminator(c)) {
            Advance();
            if (c == '\r' && ByteAt(current) == '\n')
                Advance();
            return JS_LINE_TERM;
        }
        if (c == '/') {
            const int next = Peek(1);
            if (next == '*') {
                Advance();
                Advance();
                const int held = SkipBlockComment();
                if (held < 0)
                    return JS_ILLEGAL;  // the input ended inside the comment, reported where it opened
                // A comment that spans lines counts as a line end, which semicolon insertion has
                // to see; one within a line vanishes like a blank.
                if (held > 0)
                    return JS_LINE_TERM;
                continue;
            }
            if (next == '/') {
                SkipLine();
                continue;
            }
            // When the line holds no complete literal, ScanRegularExpression has not moved the
            // lexer, and the same '/' is read again as an operator.
            if (!division && next >= 0 && !IsLineTerminator(next)) {
                if (ScanRegularExpression(value))
                    return JS_REGULAR_EXPRESSION;
                // A false result also covers a text buffer that could not grow, and that must not
                // turn into an operator.
                if (out_of_memory)
                    return JS_ILLEGAL;
            }
            return ScanOperator();
        }
        // The opening of an HTML comment hides the rest of its line, just as `//` does.
        if (c == '<' && Peek(1) == '!' && Peek(2) == '-' && Peek(3) == '-') {
            SkipLine();
            continue;
        }
        if (c == '-' && Peek(1) == '-' && Peek(2) == '>') {
            Advance();
            Advance();
            Advance();
            return JS_IE_TERMINATOR;
        }
        if (IsDigit(c) || (c == '.' && IsDigit(Peek(1))))
            return ScanNumber(value);
        if (IsWordStart(c))
            return ScanWord(value);
        if (c == '"' || c == '\'')
            return ScanString(c, value);
        const int op = ScanOperator();
        if (op)
            return op;
        Advance();  // a byte no rule accepts is skipped
    }
}

int ES_Lexer::SkipBlockComment()
{
    bool held_line_terminator = false;
    for (;;) {
        const int c = ByteAt(current);
        if (c < 0)
            return -1;
        Advance();
        if (IsLineTerminator(c))
            held_line_terminator = true;
        else if (c == '*' && ByteAt(current) == '/') {
            Advance();
            return held_line_terminator ? 1 : 0;
        }
    }
}

// Leaves the line terminator unread, so the next round of Scan reports it as JS_LINE_TERM.
void ES_Lexer::SkipLine()
{
    for (int c = ByteAt(current); c >= 0 && !IsLineTerminator(c); c = ByteAt(current))
        Advance();
}

// Reads ahead with its own cursor and moves the lexer only once the extent of the number is known.
// So `0x` without a hex digit is the number 0 followed by the word x, and `1e+` is 1, then e, then
// +. A leading zero has no meaning: `010` is 10.
int ES_Lexer::ScanNumber(ES_TokenValue& value)
{
    ClearText();
    Cursor c = current;
    bool kept = true;
    auto keep_and_step = [&]() {
        // Keep stands to the left of && so that it is called for each byte, while kept stays false
        // after the first failure.
        kept = Keep(ByteAt(c)) && kept;
        Step(c);
    };
    if (ByteAt(c) == '0') {
        Cursor x = c;
        Step(x);
        if (ByteAt(x) == 'x' || ByteAt(x) == 'X') {
            Cursor first = x;
            Step(first);
            if (IsHexDigit(ByteAt(first))) {
                keep_and_step();
                keep_and_step();
                while (IsHexDigit(ByteAt(c)))
                    keep_and_step();
                if (!kept || !FinishText())
                    return JS_ILLEGAL;
                AdvanceTo(c);
                // Hexadecimal text is exact up to 2^53 and correctly rounded above.
                value.number = std::strtod(text, nullptr);
                return JS_NUMERIC_LITERAL;
            }
        }
    }
    while (IsDigit(ByteAt(c)))
        keep_and_step();
    if (ByteAt(c) == '.') {
        keep_and_step();
        while (IsDigit(ByteAt(c)))
            keep_and_step();
    }
    if (ByteAt(c) == 'e' || ByteAt(c) == 'E') {
        Cursor e = c;
        Step(e);
        if (ByteAt(e) == '+' || ByteAt(e) == '-')
            Step(e);
        if (IsDigit(ByteAt(e))) {
            keep_and_step();
            if (ByteAt(c) == '+' || ByteAt(c) == '-')
                keep_and_step();
            while (IsDigit(ByteAt(c)))
                keep_and_step();
        }
    }
    if (!kept || !FinishText())
        return JS_ILLEGAL;
    AdvanceTo(c);
    value.number = DecimalTextToDouble(text);
    return JS_NUMERIC_LITERAL;
}

// A keyword returns its token alone. value.text is set just for an identifier and points into the
// shared buffer, so the next token may overwrite it.
int ES_Lexer::ScanWord(ES_TokenValue& value)
{
    ClearText();
    bool kept = true;
    for (int c = ByteAt(current); IsWordPart(c); c = ByteAt(current)) {
        kept = Keep(c) && kept;
        Advance();
    }
    if (!kept || !FinishText())
        return JS_ILLEGAL;
    for (const Keyword& keyword : kKeywords) {
        if (std::strcmp(keyword.text, text) == 0)
            return keyword.token;
    }
    value.text = text;
    value.length = text_length;
    return JS_IDENTIFIER;
}

// The current byte is the opening quote. Escapes are decoded while reading, and the length is
// counted rather than found by a NUL, so `\0` may stand inside the text.
int ES_Lexer::ScanString(int quote, ES_TokenValue& value)
{
    ClearText();
    bool kept = true;
    Advance();
    for (;;) {
        int c = ByteAt(current);
        if (c < 0)
            return JS_ILLEGAL;  // the input ended inside the literal
        if (c == quote) {
            Advance();
            break;
        }
        if (IsLineTerminator(c)) {
            Advance();
            if (c == '\r' && ByteAt(current) == '\n')
                Advance();
            return JS_ILLEGAL;
        }
        Advance();
        if (c != '\\') {
            kept = Keep(c) && kept;
            continue;
        }
        c = ByteAt(current);
        if (c < 0)
            return JS_ILLEGAL;
        Advance();
        switch (c) {
        case 'b':
            c = 8;
            break;
        case 't':
            c = 9;
            break;
        case 'n':
            c = 10;
            break;
        case 'v':
            c = 11;
            break;
        case 'f':
            c = 12;
            break;
        case 'r':
            c = 13;
            break;
        case 'x':
            if (IsHexDigit(ByteAt(current)) && IsHexDigit(Peek(1))) {
                c = HexValue(ByteAt(current)) * 16 + HexValue(Peek(1));
                Advance();
                Advance();
            }
            break;
        case 'u':
            if (IsHexDigit(ByteAt(current)) && IsHexDigit(Peek(1)) && IsHexDigit(Peek(2)) && IsHexDigit(Peek(3))) {
                // 8-bit text keeps the low byte of the code unit.
                c = HexValue(Peek(2)) * 16 + HexValue(Peek(3));
                for (int i = 0; i < 4; ++i)
                    Advance();
            }
            break;
        case '\r':
            // A backslash before CR LF keeps both, as it keeps a lone LF.
            if (ByteAt(current) == '\n') {
                kept = Keep('\r') && kept;
                c = '\n';
                Advance();
            }
            break;
        default:
            if (c >= '0' && c <= '7') {
                // Octal: up to three digits while the value stays below 256.
                int code = c - '0';
                // `\377` builds up as 3, 31, 255. After a first digit of 4 or more only one
                // further digit is taken, so `\400` is the byte 32 followed by the character 0.
                const int most = c <= '3' ? 2 : 1;
                for (int i = 0; i < most && ByteAt(current) >= '0' && ByteAt(current) <= '7'; ++i) {
                    code = code * 8 + (ByteAt(current) - '0');
                    Advance();
                }
                c = code;
            }
            break;
        }
        kept = Keep(c) && kept;
    }
    if (!kept)
        return JS_ILLEGAL;
    // text is still null when nothing was ever kept, as for `''` at the very start of a script.
    value.string = ES_StringBuffer::Make(text ? text : "", text_length);
    if (value.string && !value.string->RawText()) {
        // The record was made but its text could not be.
        delete value.string;
        value.string = nullptr;
    }
    if (!value.string) {
        out_of_memory = true;
        return JS_ILLEGAL;
    }
    return JS_STRING;
}

// Works on a cursor of its own, so on false the lexer still stands at the '/' and Scan can try
// something else.
bool ES_Lexer::ScanRegularExpression(ES_TokenValue& value)
{
    ClearText();
    Cursor c = current;
    bool kept = Keep('/');
    Step(c);
    // Between '[' and ']' a '/' does not close the literal: `/[/]x/` ends at the last slash.
    bool in_class = false;
    for (;;) {
        int b = ByteAt(c);
        if (b < 0 || IsLineTerminator(b))
            return false;  // no literal: the '/' is an operator
        kept = Keep(b) && kept;
        Step(c);
        // The byte after a backslash is kept along with it and not examined, so `\/` does not
        // close the literal and `\[` opens no class.
        if (b == '\\') {
            b = ByteAt(c);
            if (b < 0 || IsLineTerminator(b))
                return false;
            kept = Keep(b) && kept;
            Step(c);
        } else if (b == '[') {
            in_class = true;
        } else if (b == ']') {
            in_class = false;
        } else if (b == '/' && !in_class) {
            break;
        }
    }
    while (IsWordPart(ByteAt(c))) {
        kept = Keep(ByteAt(c)) && kept;
        Step(c);
    }
    if (!kept || !FinishText())
        return false;
    AdvanceTo(c);
    value.text = text;
    value.length = text_length;
    return true;
}

// Returns the table's code for a longer operator, the byte itself for a single character, or 0
// without moving when the byte starts no operator.
int ES_Lexer::ScanOperator()
{
    struct Operator {
        const char* text;
        int token;
    };
    // Longest texts first, so the first match is the longest.
    static const Operator kOperators[] = {
        {">>>=", JS_OP_UNS_RIGHT_SHIFT_ASSIGNMENT},
        {"===", JS_OP_STRICT_EQUAL},
        {"!==", JS_OP_NOT_STRICT_EQUAL},
        {">>>", JS_OP_UNS_RIGHT_SHIFT},
        {"<<=", JS_OP_LEFT_SHIFT_ASSIGNMENT},
        {">>=", JS_OP_RIGHT_SHIFT_ASSIGNMENT},
        {"==", JS_OP_EQUAL},
        {"<=", JS_OP_LT_OR_EQUAL},
        {">=", JS_OP_GT_OR_EQUAL},
        {"!=", JS_OP_NOT_EQUAL},
        {"&&", JS_OP_LOGICAL_AND},
        {"||", JS_OP_LOGICAL_OR},
        {"++", JS_OP_INCREMENT},
        {"--", JS_OP_DECREMENT},
        {"<<", JS_OP_LEFT_SHIFT},
        {">>", JS_OP_RIGHT_SHIFT},
        {"+=", JS_OP_ADD_ASSIGNMENT},
        {"-=", JS_OP_SUB_ASSIGNMENT},
        {"*=", JS_OP_MUL_ASSIGNMENT},
        {"/=", JS_OP_DIV_ASSIGNMENT},
        {"&=", JS_OP_AND_ASSIGNMENT},
        {"|=", JS_OP_OR_ASSIGNMENT},
        {"^=", JS_OP_XOR_ASSIGNMENT},
        {"%=", JS_OP_REM_ASSIGNMENT},
    };
    static const char kSingles[] = "=<>,.!~?:+-*/&|^%(){}[];";
    const int first = ByteAt(current);
    // strchr also finds the closing NUL of the string it searches, so a zero byte has to be ruled
    // out first.
    if (first <= 0 || !std::strchr(kSingles, first))
        return 0;
    int following[3] = {Peek(1), Peek(2), Peek(3)};
    // For `>>=` the rows `>>>=` and `>>>` fail on the third character before the right one
    // matches. An end of input among the following bytes is -1 and matches nothing.
    for (const Operator& op : kOperators) {
        if (op.text[0] != first)
            continue;
        const size_t length = std::strlen(op.text);
        bool match = true;
        for (size_t i = 1; i < length && match; ++i)
            match = following[i - 1] == static_cast<unsigned char>(op.text[i]);
        if (match) {
            for (size_t i = 0; i < length; ++i)
                Advance();
            return op.token;
        }
    }
    Advance();
    return first;
}
