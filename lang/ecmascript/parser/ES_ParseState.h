// lang/ecmascript/parser/ES_ParseState.h
// One compilation's parser: recursive descent over the filtered tokens into syntax-tree nodes, with the declarations of every function collected.
#pragma once

#include "lang/ecmascript/parser/ES_Lexer.h"
#include "lang/ecmascript/runtime/ES_Stack.h"
#include "lang/ecmascript/parser/ES_TokenFilter.h"

#include <cstdint>

class AST_Block;
class AST_Expression;
class AST_Statement;
class ES_FunctionCode;
class ES_Object;
class JS_Identifier;
class JS_Value;

// Makes the value of a regular-expression literal from its text as written
// ("/a+/g"); 1 with the value in result, 0 when no object could be made.
using ES_RegExpLiteralMaker = int (*)(ES_Object* global, const char* text, uint32_t length, JS_Value& result);

class ES_ParseState {
public:
    // Program mode: the pieces are read as one text; source elements,
    // optionally followed by one "-->" at the very end.
    // The bottom record receives the names declared with var outside
    // functions and the function declarations at the top level; it is not
    // owned. `global` is only handed to the regular-expression maker.
    ES_ParseState(ES_Object* global, ES_FunctionCode* bottom, const ES_TextPiece* pieces, uint32_t count);
    // Function-body mode: one text, read as the body of a function
    // (function_flag true) or as eval code (false, where return is refused).
    ES_ParseState(ES_Object* global, ES_FunctionCode* bottom, const char* text, uint32_t length, bool function_flag);
    ES_ParseState(const ES_ParseState&) = delete;
    ES_ParseState& operator=(const ES_ParseState&) = delete;
    ~ES_ParseState();

    void SetRegExpLiteralMaker(ES_RegExpLiteralMaker maker) { regexp_maker = maker; }

    // Parses once: the top-level statements in a new block (owned by the
    // caller), or null when the text does not parse. Nothing is reported.
    AST_Block* Parse();

    // Where the parse failed: the line and column (from 1) of the token that
    // could not continue the program; 0 before a failure.
    uint32_t ErrorLine() const { return error_line; }
    uint32_t ErrorColumn() const { return error_column; }

    // Deepest nesting of statements, expressions and functions the parser
    // follows; deeper text is a syntax error.
    static constexpr uint32_t kMaxNesting = 400;

private:
    struct Scope;
    class DepthGuard;

    // Tokens.
    void Advance(bool division_after);
    bool Expect(int token, bool division_after);
    bool ConsumeSemicolon();
    bool Fail();
    bool FailAt(uint32_t line, uint32_t column);
    JS_Identifier* TakeIdentifier(bool division_after);

    // Statements.
    bool ParseSourceElements(int end_token, AST_Block* block);
    bool ParseSourceElement(AST_Block* block);
    bool ParseStatement(AST_Statement*& statement);
    bool ParseBlock(AST_Statement*& statement);
    bool ParseStatementList(AST_Block*& block, bool stop_at_case);
    bool ParseVarDeclarations(AST_Expression*& declarations, bool no_in, uint32_t* count);
    bool ParseIf(AST_Statement*& statement);
    bool ParseDo(AST_Statement*& statement);
    bool ParseWhile(AST_Statement*& statement);
    bool ParseFor(AST_Statement*& statement);
    bool ParseLoopBody(AST_Statement*& body);
    bool ParseContinueOrBreak(AST_Statement*& statement, bool is_break);
    bool ParseReturn(AST_Statement*& statement);
    bool ParseThrow(AST_Statement*& statement);
    bool ParseWith(AST_Statement*& statement);
    bool ParseSwitch(AST_Statement*& statement);
    bool ParseTry(AST_Statement*& statement);
    bool ParseLabelled(JS_Identifier* label, AST_Statement*& statement);
    bool ParseParenthesised(AST_Expression*& expression);
    bool ParseFunction(bool declaration, AST_Expression*& expression);

    // Expressions. `first`, when given, is an identifier already read at the
    // start of a statement: it becomes the leftmost operand.
    bool ParseExpression(AST_Expression*& expression, bool no_in, AST_Expression* first = nullptr);
    bool ParseAssignment(AST_Expression*& expression, bool no_in, AST_Expression* first = nullptr);
    bool ParseConditional(AST_Expression*& expression, bool no_in, AST_Expression* first);
    bool ParseBinary(AST_Expression*& expression, int level, bool no_in, AST_Expression* first);
    bool ParseUnary(AST_Expression*& expression, AST_Expression* first);
    bool ParsePostfix(AST_Expression*& expression, AST_Expression* first);
    bool ParseLeftHandSide(AST_Expression*& expression, AST_Expression* first);
    bool ParseMember(AST_Expression*& expression, AST_Expression* first);
    bool ParseMemberSuffix(AST_Expression*& expression, bool* matched);
    bool ParseArguments(AST_Expression* call);
    bool ParsePrimary(AST_Expression*& expression);
    bool ParseArrayLiteral(AST_Expression*& expression);
    bool ParseObjectLiteral(AST_Expression*& expression);
    bool ParseLiteral(AST_Expression*& expression);

    ES_Object* global;
    ES_FunctionCode* bottom;
    bool function_body_mode;
    bool function_flag;
    ES_RegExpLiteralMaker regexp_maker = nullptr;

    ES_TokenFilter filter;
    int token = 0;
    ES_TokenValue value;

    Scope* scope = nullptr;
    uint32_t depth = 0;
    bool failed = false;
    // The expression parsed last ended as a left-hand-side expression (no
    // operator applied to it), so it may be assigned to or iterated into.
    bool last_left_hand_side = false;
    bool parsed = false;
    uint32_t error_line = 0;
    uint32_t error_column = 0;
};
