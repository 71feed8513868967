// lang/ecmascript/parser/ES_TokenFilter.h
// The filter between lexer and parser: drops line terminators while noting them, turns one into ';' after restricted keywords, and opens function bodies.
#pragma once

#include "lang/ecmascript/parser/ES_Lexer.h"

// The parser's only source of tokens. It owns the lexer; the parser sets the
// division flag and the newline-significant flag and reads newline_seen.
class ES_TokenFilter {
public:
    // In function-body mode the first token is JS_FUNCTION_BODY.
    explicit ES_TokenFilter(bool function_body_mode = false) : function_body(function_body_mode) {}

    ES_Lexer& Lexer() { return lexer; }

    // The next token for the parser: never JS_LINE_TERM. After the parser set
    // newline_significant, a line terminator that comes next is returned as
    // ';' instead.
    int NextToken(ES_TokenValue& value);

    // 1: the next token directly follows an operand, so '/' divides.
    bool division = false;
    // A line terminator came before the token NextToken returned last.
    bool newline_seen = false;
    // The next line terminator is to be delivered as ';'.
    bool newline_significant = false;
    // The next token is to be JS_FUNCTION_BODY.
    bool function_body = false;

private:
    ES_Lexer lexer;
};
