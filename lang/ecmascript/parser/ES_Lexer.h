// lang/ecmascript/parser/ES_Lexer.h
// The script lexer: turns 8-bit script text, whole or in pieces read as one, into the grammar's tokens.
#pragma once

#include "lang/ecmascript/ES_EngineAPI.h"
#include <cstdint>

class ES_StringBuffer;

// The value of the token just scanned.
struct ES_TokenValue {
    // JS_NUMERIC_LITERAL: the number.
    double number = 0;
    // JS_STRING: a new record holding the decoded characters, reference count
    // 0; it belongs to the caller from then on.
    ES_StringBuffer* string = nullptr;
    // JS_IDENTIFIER: the name; JS_REGULAR_EXPRESSION: the literal as written,
    // from the opening '/' through the last flag letter. NUL-terminated, with
    // its length; valid only until the next Scan.
    const char* text = nullptr;
    uint32_t length = 0;
};

class ES_Lexer {
public:
    ES_Lexer() = default;
    ES_Lexer(const ES_Lexer&) = delete;
    ES_Lexer& operator=(const ES_Lexer&) = delete;
    ~ES_Lexer();

    // One text. The text must stay alive while the lexer reads it.
    void SetInput(const char* text, uint32_t length);
    // Several pieces read as one continuous text, in order; a token may run
    // from one piece into the next. The list and the texts must stay alive
    // while the lexer reads them.
    void SetInputPieces(const ES_TextPiece* pieces, uint32_t count);

    // The next token code, its value stored in value; 0 at the end of the
    // input. With division set a '/' is the division operator, otherwise it
    // may start a regular-expression literal.
    int Scan(bool division, ES_TokenValue& value);

    // Where the last token began: line and column from 1, counted in bytes
    // (LF, CR and CR LF each end a line).
    uint32_t TokenLine() const { return token_line; }
    uint32_t TokenColumn() const { return token_column; }

    // Set once a token could not be kept for lack of memory; that token was
    // reported as JS_ILLEGAL.
    bool OutOfMemory() const { return out_of_memory; }

private:
    struct Cursor {
        uint32_t piece;
        uint32_t offset;
    };

    int ByteAt(Cursor c) const;
    void Step(Cursor& c) const;
    Cursor Normalized(Cursor c) const;
    int Peek(uint32_t ahead) const;
    void Advance();
    void AdvanceTo(Cursor end);

    bool Keep(int byte);
    void ClearText() { text_length = 0; }
    bool FinishText();

    int ScanNumber(ES_TokenValue& value);
    int ScanWord(ES_TokenValue& value);
    int ScanString(int quote, ES_TokenValue& value);
    bool ScanRegularExpression(ES_TokenValue& value);
    int ScanOperator();
    // Skips a comment after "/*": 1 when it held a line terminator, 0 when
    // not, -1 when the input ended inside it.
    int SkipBlockComment();
    void SkipLine();

    ES_TextPiece single = {nullptr, 0};
    const ES_TextPiece* pieces = nullptr;
    uint32_t piece_count = 0;
    Cursor current = {0, 0};

    // Collects the text of identifiers, numbers, literals and strings.
    char* text = nullptr;
    uint32_t text_length = 0;
    uint32_t text_capacity = 0;

    uint32_t line = 1;
    uint32_t column = 1;
    uint32_t token_line = 1;
    uint32_t token_column = 1;
    bool out_of_memory = false;
};

// True for the keywords and future reserved words, which are no identifiers.
bool ES_IsKeyword(const char* text);
