// lang/ecmascript/parser/ES_Token.h
// Token codes of the script grammar: single characters stand for themselves, named tokens start at 257.
#pragma once

// The end of the input is 0; the single-character tokens , [ ] { } : = ; ( ) . + - ~ ! * % / < > & ^ | ?
// are their own character codes.
enum ES_Token {
    JS_END_OF_INPUT = 0,
    JS_OP_ADD_ASSIGNMENT = 257,
    JS_OP_SUB_ASSIGNMENT,
    JS_OP_MUL_ASSIGNMENT,
    JS_OP_DIV_ASSIGNMENT,
    JS_OP_REM_ASSIGNMENT,
    JS_OP_AND_ASSIGNMENT,
    JS_OP_XOR_ASSIGNMENT,
    JS_OP_OR_ASSIGNMENT,
    JS_OP_LEFT_SHIFT_ASSIGNMENT,
    JS_OP_RIGHT_SHIFT_ASSIGNMENT,
    JS_OP_UNS_RIGHT_SHIFT_ASSIGNMENT,
    JS_OP_NOT_EQUAL,
    JS_OP_NOT_STRICT_EQUAL,
    JS_OP_EQUAL,
    JS_OP_STRICT_EQUAL,
    JS_OP_LT_OR_EQUAL,
    JS_OP_GT_OR_EQUAL,
    JS_OP_INCREMENT,
    JS_OP_DECREMENT,
    JS_OP_LOGICAL_AND,
    JS_OP_LOGICAL_OR,
    JS_OP_LEFT_SHIFT,
    JS_OP_RIGHT_SHIFT,
    JS_OP_UNS_RIGHT_SHIFT,
    JS_IDENTIFIER,
    JS_STRING,
    JS_REGULAR_EXPRESSION,
    JS_NUMERIC_LITERAL,
    JS_STMNT_DO,
    JS_STMNT_IF,
    JS_STMNT_IN,
    JS_STMNT_FOR,
    JS_OP_NEW,
    JS_STMNT_TRY,
    JS_STMNT_VAR,
    JS_STMNT_CASE,
    JS_STMNT_ELSE,
    JS_NULL,
    JS_TRUE,
    JS_THIS,
    JS_OP_VOID,
    JS_STMNT_WITH,
    JS_STMNT_BREAK,
    JS_STMNT_CATCH,
    JS_FALSE,
    JS_STMNT_THROW,
    JS_STMNT_WHILE,
    JS_OP_DELETE,
    JS_STMNT_RETURN,
    JS_STMNT_SWITCH,
    JS_OP_TYPEOF,
    JS_STMNT_DEFAULT,
    JS_STMNT_FINALLY,
    JS_STMNT_CONTINUE,
    JS_STMNT_FUNCTION,
    JS_OP_INSTANCEOF,
    JS_IE_TERMINATOR,  // "-->"
    JS_LINE_TERM,      // a line terminator, or a comment holding one
    JS_FUNCTION_BODY,  // the filter's first token in function-body mode
    JS_RESERVED,       // a future reserved word
    JS_ILLEGAL,        // a broken literal, or the lexer ran out of memory
};

// A stable name for dumps and messages: "IDENTIFIER", "OP_ADD_ASSIGNMENT",
// "END", or the character itself in quotes ("'+'") for single characters;
// "?" for a code that is no token.
const char* ES_TokenName(int token);
