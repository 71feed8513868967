// lang/ecmascript/parser/ES_ParseState.cpp
// Recursive-descent parsing of programs, statements, functions and expressions, with semicolon insertion and the division flag.
#include "lang/ecmascript/parser/ES_ParseState.h"

#include "lang/ecmascript/text/ES_RegExpObject.h"

#include "lang/ecmascript/ast/expressions/binary/AST_AddExpression.h"
#include "lang/ecmascript/ast/expressions/binary/AST_ArithmeticExpression.h"
#include "lang/ecmascript/ast/expressions/primary/AST_ArrayLiteral.h"
#include "lang/ecmascript/ast/expressions/assignment/AST_AssignExpression.h"
#include "lang/ecmascript/ast/expressions/unary/AST_BitNotExpression.h"
#include "lang/ecmascript/ast/expressions/binary/AST_BitwiseExpression.h"
#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/ast/statements/AST_BreakStatement.h"
#include "lang/ecmascript/ast/expressions/access/AST_CallExpression.h"
#include "lang/ecmascript/ast/statements/AST_CatchClause.h"
#include "lang/ecmascript/ast/expressions/binary/AST_CommaExpression.h"
#include "lang/ecmascript/ast/expressions/assignment/AST_CompoundAssignExpression.h"
#include "lang/ecmascript/ast/expressions/binary/AST_ConditionalExpression.h"
#include "lang/ecmascript/ast/statements/AST_ContinueStatement.h"
#include "lang/ecmascript/ast/expressions/unary/AST_DeleteExpression.h"
#include "lang/ecmascript/ast/expressions/binary/AST_EqualityExpression.h"
#include "lang/ecmascript/ast/statements/AST_ForInStatement.h"
#include "lang/ecmascript/ast/statements/AST_ForStatement.h"
#include "lang/ecmascript/ast/expressions/primary/AST_FunctionExpression.h"
#include "lang/ecmascript/ast/expressions/primary/AST_Identifier.h"
#include "lang/ecmascript/ast/statements/AST_IfStatement.h"
#include "lang/ecmascript/ast/expressions/unary/AST_IncDecExpression.h"
#include "lang/ecmascript/ast/statements/AST_LabelledStatement.h"
#include "lang/ecmascript/ast/expressions/primary/AST_Literal.h"
#include "lang/ecmascript/ast/expressions/binary/AST_LogicalExpression.h"
#include "lang/ecmascript/ast/expressions/access/AST_MemberExpression.h"
#include "lang/ecmascript/ast/expressions/access/AST_NewExpression.h"
#include "lang/ecmascript/ast/expressions/unary/AST_NotExpression.h"
#include "lang/ecmascript/ast/expressions/primary/AST_ObjectLiteral.h"
#include "lang/ecmascript/ast/expressions/binary/AST_RelationalExpression.h"
#include "lang/ecmascript/ast/statements/AST_ReturnStatement.h"
#include "lang/ecmascript/ast/expressions/binary/AST_ShiftExpression.h"
#include "lang/ecmascript/ast/statements/AST_SwitchStatement.h"
#include "lang/ecmascript/ast/expressions/primary/AST_This.h"
#include "lang/ecmascript/ast/statements/AST_ThrowStatement.h"
#include "lang/ecmascript/ast/statements/AST_TryStatement.h"
#include "lang/ecmascript/ast/expressions/unary/AST_TypeofExpression.h"
#include "lang/ecmascript/ast/expressions/unary/AST_UnarySignExpression.h"
#include "lang/ecmascript/ast/statements/AST_VarDeclarationList.h"
#include "lang/ecmascript/ast/statements/AST_VarStatement.h"
#include "lang/ecmascript/ast/statements/AST_VariableDeclaration.h"
#include "lang/ecmascript/ast/expressions/unary/AST_VoidExpression.h"
#include "lang/ecmascript/ast/statements/AST_WhileStatement.h"
#include "lang/ecmascript/ast/statements/AST_WithStatement.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/runtime/ES_FunctionDeclaration.h"
#include "lang/ecmascript/runtime/values/ES_NumberText.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/parser/ES_Token.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

// Longest run of left-nested operators (a + b + c ..., a.b.c ..., calls,
// commas, var lists) one expression may hold: the nodes are deleted and
// printed recursively, so their height must stay bounded.
constexpr uint32_t kMaxChain = 10000;

// A counted hold on an interned name while the parser uses it; nodes take
// their own references.
class HeldName {
public:
    HeldName() = default;
    // Takes over a reference that is already counted, as TakeIdentifier returns it. No AddRef
    // happens here, so a name passed in without its own reference would be released once too
    // often.
    explicit HeldName(JS_Identifier* name) : name(name) {}
    HeldName(const HeldName&) = delete;
    HeldName& operator=(const HeldName&) = delete;
    ~HeldName()
    {
        if (name)
            name->Release();
    }
    // Lends the name without a new reference; whoever keeps it longer than this object lives must
    // add one.
    JS_Identifier* Get() const { return name; }
    // Like the constructor, takes over a counted reference to the other name.
    void Reset(JS_Identifier* other)
    {
        if (name)
            name->Release();
        name = other;
    }

private:
    JS_Identifier* name = nullptr;
};

// Deletes what it holds unless released; for partial results on failure.
template <typename T>
class Owned {
public:
    explicit Owned(T* pointer = nullptr) : pointer(pointer) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { delete pointer; }
    T* Get() const { return pointer; }
    // Gives the pointer up without deleting it. The guard is empty afterwards, so its destructor
    // does nothing.
    T* Release()
    {
        T* p = pointer;
        pointer = nullptr;
        return p;
    }
    // Deletes the held object before taking the other. When the new node wraps the held one, the
    // guard has to be released first, or the child would be deleted under its new parent.
    void Reset(T* other)
    {
        delete pointer;
        pointer = other;
    }

private:
    T* pointer;
};

// What MakeNode passes to a node's constructor: a guard gives the child it
// holds, any other argument goes through unchanged.
template <typename T>
T* NodeArgument(Owned<T>& guard)
{
    // Only lends the pointer: the guard still owns the child in case the node is never made.
    return guard.Get();
}
// MakeNode passes its arguments on as lvalues, so an Owned matches both overloads and the more
// specialised one above is chosen.
template <typename T>
T&& NodeArgument(T&& value)
{
    return std::forward<T>(value);
}

// After a node is built, its guards let go of the children it now owns.
template <typename T>
void LetGo(Owned<T>& guard)
{
    guard.Release();
}
// Raw pointers, values and flags end up here and nothing happens to them. A caller that passes a
// raw child therefore stays responsible for it until it has seen success.
template <typename T>
void LetGo(const T&)
{
}

// Builds `new Node(arguments...)` into `out`, each Owned guard among the
// arguments standing for the child it holds. A node owns its children only
// once it exists, so the guards let go of them only on success; when the
// allocation fails, `out` is null, the guards still hold (and will delete)
// the children, and the result is false for the caller to report with
// Fail(): `return MakeNode<AST_ThrowStatement>(statement, owned) || Fail();`
template <typename Node, typename Out, typename... Arguments>
bool MakeNode(Out*& out, Arguments&&... arguments)
{
    Node* node = new (std::nothrow) Node(NodeArgument(arguments)...);
    out = node;
    if (!node)
        return false;
    (LetGo(arguments), ...);
    return true;
}

// Tells by node type whether for-in can assign to the expression; ParseFor combines it with
// last_left_hand_side.
bool IsLeftHandSide(const AST_Expression* e)
{
    return dynamic_cast<const AST_Identifier*>(e) || dynamic_cast<const AST_MemberExpression*>(e) ||
        dynamic_cast<const AST_CallExpression*>(e);
}

// Binary operator levels, loosest first.
enum Level {
    // ParseBinary starts here and adds 1 for each tighter level, so the numeric order of these
    // values is the operator precedence. LEVEL_UNARY has no binary operator and ends the descent.
    LEVEL_LOGICAL_OR,
    LEVEL_LOGICAL_AND,
    LEVEL_BIT_OR,
    LEVEL_BIT_XOR,
    LEVEL_BIT_AND,
    LEVEL_EQUALITY,
    LEVEL_RELATIONAL,
    LEVEL_SHIFT,
    LEVEL_ADDITIVE,
    LEVEL_MULTIPLICATIVE,
    LEVEL_UNARY
};

// The node for `left op right` at a level, or null when the token is no
// operator of that level. Takes ownership of both operands only when it
// returns a node.
AST_Expression* MakeBinary(int level, int op, AST_Expression* left, AST_Expression* right)
{
    // Each branch allocates, so a null result means that memory ran out. The logical and bitwise
    // levels have one operator each and ignore op.
    switch (level) {
    case LEVEL_LOGICAL_OR:
        return new (std::nothrow) AST_LogicalExpression(left, right, false);
    case LEVEL_LOGICAL_AND:
        return new (std::nothrow) AST_LogicalExpression(left, right, true);
    case LEVEL_BIT_OR:
        return new (std::nothrow) AST_BitwiseExpression(left, right, ES_OP_BIT_OR);
    case LEVEL_BIT_XOR:
        return new (std::nothrow) AST_BitwiseExpression(left, right, ES_OP_BIT_XOR);
    case LEVEL_BIT_AND:
        return new (std::nothrow) AST_BitwiseExpression(left, right, ES_OP_BIT_AND);
    case LEVEL_EQUALITY:
        return new (std::nothrow) AST_EqualityExpression(left, right, op);
    case LEVEL_RELATIONAL:
        return new (std::nothrow) AST_RelationalExpression(left, right, op);
    case LEVEL_SHIFT:
        return new (std::nothrow) AST_ShiftExpression(left, right, op);
    case LEVEL_ADDITIVE:
        // Only '+' has a negative code here; '-' arrives as ES_OP_SUBTRACT. The false marks a
        // plain `a + b`, where ParseAssignment passes true for `a += b`.
        if (op < 0)
            return new (std::nothrow) AST_AddExpression(left, right, false);
        return new (std::nothrow) AST_ArithmeticExpression(left, right, op);
    default:
        return new (std::nothrow) AST_ArithmeticExpression(left, right, op);
    }
}

// The operator code of the token at the level, -2 when it is none. The
// additive '+' is -1 (it has its own node).
int OperatorAt(int level, int token, bool no_in)
{
    // Levels with a single operator answer 0, which MakeBinary ignores. The codes of the other
    // levels must stay clear of -1 and -2, which have meanings of their own.
    switch (level) {
    case LEVEL_LOGICAL_OR:
        return token == JS_OP_LOGICAL_OR ? 0 : -2;
    case LEVEL_LOGICAL_AND:
        return token == JS_OP_LOGICAL_AND ? 0 : -2;
    case LEVEL_BIT_OR:
        return token == '|' ? 0 : -2;
    case LEVEL_BIT_XOR:
        return token == '^' ? 0 : -2;
    case LEVEL_BIT_AND:
        return token == '&' ? 0 : -2;
    case LEVEL_EQUALITY:
        switch (token) {
        case JS_OP_EQUAL:
            return ES_EQ_EQUAL;
        case JS_OP_NOT_EQUAL:
            return ES_EQ_NOT_EQUAL;
        case JS_OP_STRICT_EQUAL:
            return ES_EQ_STRICT_EQUAL;
        case JS_OP_NOT_STRICT_EQUAL:
            return ES_EQ_STRICT_NOT_EQUAL;
        default:
            return -2;
        }
    case LEVEL_RELATIONAL:
        switch (token) {
        case '<':
            return ES_REL_LESS;
        case '>':
            return ES_REL_GREATER;
        case JS_OP_LT_OR_EQUAL:
            return ES_REL_LESS_EQUAL;
        case JS_OP_GT_OR_EQUAL:
            return ES_REL_GREATER_EQUAL;
        case JS_OP_INSTANCEOF:
            return ES_REL_INSTANCEOF;
        case JS_STMNT_IN:
            // In the header of a for loop `in` has to be left for ParseFor: with no_in set, the
            // expression in `for (x in o)` ends after x.
            return no_in ? -2 : ES_REL_IN;
        default:
            return -2;
        }
    case LEVEL_SHIFT:
        switch (token) {
        case JS_OP_LEFT_SHIFT:
            return ES_OP_SHIFT_LEFT;
        case JS_OP_RIGHT_SHIFT:
            return ES_OP_SHIFT_RIGHT;
        case JS_OP_UNS_RIGHT_SHIFT:
            return ES_OP_SHIFT_RIGHT_UNSIGNED;
        default:
            return -2;
        }
    case LEVEL_ADDITIVE:
        return token == '+' ? -1 : token == '-' ? ES_OP_SUBTRACT : -2;
    case LEVEL_MULTIPLICATIVE:
        return token == '*' ? ES_OP_MULTIPLY : token == '/' ? ES_OP_DIVIDE : token == '%' ? ES_OP_REMAINDER : -2;
    default:
        return -2;
    }
}

// The operator code of a compound assignment token; -1 for "+=", -2 for
// no compound assignment.
int CompoundAssignment(int token)
{
    // These are the codes of the plain binary operators, so `a <<= b` and `a << b` share
    // ES_OP_SHIFT_LEFT. A simple '=' also gives -2, which is why ParseAssignment tests for it
    // separately.
    switch (token) {
    case JS_OP_ADD_ASSIGNMENT:
        return -1;
    case JS_OP_MUL_ASSIGNMENT:
        return ES_OP_MULTIPLY;
    case JS_OP_DIV_ASSIGNMENT:
        return ES_OP_DIVIDE;
    case JS_OP_REM_ASSIGNMENT:
        return ES_OP_REMAINDER;
    case JS_OP_SUB_ASSIGNMENT:
        return ES_OP_SUBTRACT;
    case JS_OP_LEFT_SHIFT_ASSIGNMENT:
        return ES_OP_SHIFT_LEFT;
    case JS_OP_RIGHT_SHIFT_ASSIGNMENT:
        return ES_OP_SHIFT_RIGHT;
    case JS_OP_UNS_RIGHT_SHIFT_ASSIGNMENT:
        return ES_OP_SHIFT_RIGHT_UNSIGNED;
    case JS_OP_AND_ASSIGNMENT:
        return ES_OP_BIT_AND;
    case JS_OP_XOR_ASSIGNMENT:
        return ES_OP_BIT_XOR;
    case JS_OP_OR_ASSIGNMENT:
        return ES_OP_BIT_OR;
    default:
        return -2;
    }
}

}  // namespace

// One record per function being parsed (the bottom one for the program or
// the compiled body).
struct ES_ParseState::Scope {
    // Receives the variables and function declarations met in this scope. It is borrowed; Scope
    // does not delete it.
    ES_FunctionCode* code = nullptr;
    // Decides whether `return` is allowed here.
    bool is_function = false;
    // Loops around the current position within this function only, as switch_depth counts
    // switches. A nested function starts at 0, so a `break` inside it cannot refer to a loop
    // outside it.
    uint32_t loop_depth = 0;
    uint32_t switch_depth = 0;
    // Labels of the statements enclosing the current position, innermost on
    // top; each holds a reference while it is here.
    Stack<JS_Identifier*> labels;

    ~Scope()
    {
        while (labels.Size() != 0) {
            labels.Top()->Release();
            labels.Pop();
        }
    }
    bool HasLabel(const JS_Identifier* label) const
    {
        // Compares pointers, not text, which works because the names are interned.
        for (uint32_t i = 0; i < labels.Size(); ++i)
            if (labels[i] == label)
                return true;
        return false;
    }
};

// Counts one level of nesting while it lives.
class ES_ParseState::DepthGuard {
public:
    // The destructor undoes the count, so each return path of a parsing method restores the depth
    // by itself.
    explicit DepthGuard(ES_ParseState& state) : state(state) { ++state.depth; }
    ~DepthGuard() { --state.depth; }
    // The current level is already counted, so kMaxNesting levels pass and the next one fails.
    // Callers turn true into a failure before they recurse further, which bounds the use of the
    // native stack.
    bool TooDeep() const { return state.depth > kMaxNesting; }

private:
    ES_ParseState& state;
};

// Program mode: Parse reads source elements from the first token on and accepts a closing
// JS_IE_TERMINATOR. The pieces must outlive the parsing, since the lexer only points at them.
ES_ParseState::ES_ParseState(ES_Object* global, ES_FunctionCode* bottom, const ES_TextPiece* pieces, uint32_t count)
    : global(global),
      bottom(bottom),
      function_body_mode(false),
      function_flag(false)
{
    filter.Lexer().SetInputPieces(pieces, count);
}

// Body mode: Parse first expects JS_FUNCTION_BODY, a code the lexer itself does not return.
// function_flag says whether `return` may stand at the top level of the text.
ES_ParseState::ES_ParseState(ES_Object* global, ES_FunctionCode* bottom, const char* text, uint32_t length,
                             bool function_flag)
    : global(global),
      bottom(bottom),
      function_body_mode(true),
      function_flag(function_flag),
      filter(true)
{
    filter.Lexer().SetInput(text, length);
}

ES_ParseState::~ES_ParseState()
{
    // A scanned string belongs to the parser until a literal or a property name takes it. Whoever
    // takes it sets value.string to null, and deleting null does nothing.
    if (token == JS_STRING)
        delete value.string;
}

// ---------------------------------------------------------------- tokens

void ES_ParseState::Advance(bool division_after)
{
    if (token == JS_STRING)
        delete value.string;
    // Clears what the old token left behind. Any text pointer taken from it becomes invalid when
    // the lexer reads on, so names have to be interned or copied before Advance.
    value = ES_TokenValue();
    // Has to be set before the next token is read, because that is when the lexer decides what '/'
    // means. Callers pass true after an operand: in `a / b` the slash divides, while in `a = /b/`
    // the step past '=' passes false and a literal is read.
    filter.division = division_after;
    token = filter.NextToken(value);
}

// Checks the current token before moving past it, so a failure is reported where the unexpected
// token stands. division_after concerns the token that is read next.
bool ES_ParseState::Expect(int expected, bool division_after)
{
    if (token != expected)
        return Fail();
    Advance(division_after);
    return true;
}

// A ';' ends the statement; without one, a '}', the end of the input or a
// line end before the token supplies it.
bool ES_ParseState::ConsumeSemicolon()
{
    if (token == ';') {
        Advance(false);
        return true;
    }
    // Nothing is consumed here: the '}' is still needed by the block or function it closes, and a
    // token after a line end begins the next statement.
    if (token == '}' || token == JS_END_OF_INPUT || filter.newline_seen)
        return true;
    return Fail();
}

// For an error that is noticed only after the parser has read past the place to report.
bool ES_ParseState::FailAt(uint32_t line, uint32_t column)
{
    if (!failed) {
        failed = true;
        error_line = line;
        error_column = column;
    }
    return false;
}

bool ES_ParseState::Fail()
{
    // Only the first failure is recorded, so callers further up may call Fail() again without
    // moving the error position. The result is false so that both `return Fail()` and `|| Fail()`
    // work. Failed allocations take this route too.
    if (!failed) {
        failed = true;
        error_line = filter.Lexer().TokenLine();
        error_column = filter.Lexer().TokenColumn();
    }
    return false;
}

// The interned identifier of the current token, held by the caller.
JS_Identifier* ES_ParseState::TakeIdentifier(bool division_after)
{
    // A null result means the failure is already recorded. Keywords and reserved words come with
    // other token codes and are refused here.
    if (token != JS_IDENTIFIER) {
        Fail();
        return nullptr;
    }
    // Interned before Advance, because the next scan may overwrite value.text. The reference added
    // below is the one the caller's HeldName later releases.
    JS_Identifier* name = JS_Identifier::Intern(value.text, value.length);
    if (!name) {
        Fail();
        return nullptr;
    }
    name->AddRef();
    Advance(division_after);
    return name;
}

// ---------------------------------------------------------------- programs

AST_Block* ES_ParseState::Parse()
{
    // A parser reads its text once; a second call returns null without recording a failure.
    if (parsed)
        return nullptr;
    parsed = true;
    // Lives in this call's frame, so scope may be followed only while Parse is running.
    Scope bottom_scope;
    bottom_scope.code = bottom;
    bottom_scope.is_function = function_body_mode && function_flag;
    scope = &bottom_scope;

    Owned<AST_Block> block(new (std::nothrow) AST_Block());
    if (!block.Get()) {
        Fail();
        return nullptr;
    }
    // From here on token is the first one not yet consumed, which is what the parsing methods
    // expect on entry and leave behind on success.
    Advance(false);
    if (function_body_mode && !Expect(JS_FUNCTION_BODY, false))
        return nullptr;
    while (token != JS_END_OF_INPUT) {
        if (token == JS_IE_TERMINATOR && !function_body_mode) {
            // Allowed once, after the last statement of a program.
            Advance(false);
            if (token != JS_END_OF_INPUT) {
                Fail();
                return nullptr;
            }
            break;
        }
        if (!ParseSourceElement(block.Get()))
            return nullptr;
    }
    if (failed)
        return nullptr;
    return block.Release();
}

bool ES_ParseState::ParseSourceElements(int end_token, AST_Block* block)
{
    // Stops at the end token without consuming it; the caller checks it with Expect. Running out
    // of input first is a failure.
    while (token != end_token) {
        if (token == JS_END_OF_INPUT)
            return Fail();
        if (!ParseSourceElement(block))
            return false;
    }
    return true;
}

bool ES_ParseState::ParseSourceElement(AST_Block* block)
{
    // A declaration goes into the code object of the current scope and adds nothing to the block,
    // so its place among the statements does not show in the tree.
    if (token == JS_STMNT_FUNCTION) {
        AST_Expression* unused = nullptr;
        return ParseFunction(true, unused);
    }
    AST_Statement* statement = nullptr;
    if (!ParseStatement(statement))
        return false;
    // A lone ';' or an empty block parses to null and is simply left out.
    if (statement && !block->AddStatement(statement))
        return Fail();
    return true;
}

// ---------------------------------------------------------------- statements

bool ES_ParseState::ParseStatement(AST_Statement*& statement)
{
    // True with a null statement means an empty statement, false means failure. Callers have to
    // tell the two apart by the result, not by the pointer.
    statement = nullptr;
    DepthGuard guard(*this);
    if (guard.TooDeep())
        return Fail();
    switch (token) {
    case '{':
        return ParseBlock(statement);
    case JS_STMNT_VAR: {
        Advance(false);
        AST_Expression* declarations = nullptr;
        if (!ParseVarDeclarations(declarations, false, nullptr))
            return false;
        Owned<AST_Expression> owned(declarations);
        if (!ConsumeSemicolon())
            return false;
        return MakeNode<AST_VarStatement>(statement, owned) || Fail();
    }
    case ';':
        Advance(false);
        return true;
    case JS_STMNT_IF:
        return ParseIf(statement);
    case JS_STMNT_DO:
        return ParseDo(statement);
    case JS_STMNT_WHILE:
        return ParseWhile(statement);
    case JS_STMNT_FOR:
        return ParseFor(statement);
    case JS_STMNT_CONTINUE:
        return ParseContinueOrBreak(statement, false);
    case JS_STMNT_BREAK:
        return ParseContinueOrBreak(statement, true);
    case JS_STMNT_RETURN:
        return ParseReturn(statement);
    case JS_STMNT_WITH:
        return ParseWith(statement);
    case JS_STMNT_SWITCH:
        return ParseSwitch(statement);
    case JS_STMNT_THROW:
        return ParseThrow(statement);
    case JS_STMNT_TRY:
        return ParseTry(statement);
    case JS_STMNT_FUNCTION:
        // Declarations stand only among source elements, and an expression
        // statement cannot start with a function expression.
        return Fail();
    default:
        break;
    }
    AST_Expression* first = nullptr;
    // A name may open a label or an expression, and this token alone cannot tell. The name is
    // taken first: before a ':' it is a label, otherwise its node is handed down as first until
    // ParseMember picks it up. For `foo.bar = 1` parsing then goes on at the '.'.
    if (token == JS_IDENTIFIER) {
        HeldName name(TakeIdentifier(true));
        if (!name.Get())
            return false;
        if (token == ':')
            return ParseLabelled(name.Get(), statement);
        first = new (std::nothrow) AST_Identifier(name.Get());
        if (!first)
            return Fail();
    }
    AST_Expression* expression = nullptr;
    // ParseExpression takes first over even when it fails, so nothing is deleted here.
    if (!ParseExpression(expression, false, first))
        return false;
    Owned<AST_Expression> owned(expression);
    if (!ConsumeSemicolon())
        return false;
    // An expression node also serves as a statement node, so no wrapper is made.
    statement = owned.Release();
    return true;
}

bool ES_ParseState::ParseBlock(AST_Statement*& statement)
{
    statement = nullptr;
    // ParseTry comes here directly for its blocks, so they must have braces. An empty pair gives
    // null, which those callers pass on.
    if (!Expect('{', false))
        return false;
    if (token == '}') {
        Advance(false);
        return true;  // an empty block is an empty statement
    }
    AST_Block* block = nullptr;
    if (!ParseStatementList(block, false))
        return false;
    Owned<AST_Block> owned(block);
    if (!Expect('}', false))
        return false;
    statement = owned.Release();
    return true;
}

// Statements up to '}' (or, in a switch, up to the next case or default),
// in a new block; null when there is none at all.
bool ES_ParseState::ParseStatementList(AST_Block*& block, bool stop_at_case)
{
    block = nullptr;
    Owned<AST_Block> owned;
    // The ending token stays current for the caller. The block is made only when a statement is
    // about to be parsed, so `case 1:` gives null while `case 1: ;` gives a block without
    // statements.
    while (token != '}' && !(stop_at_case && (token == JS_STMNT_CASE || token == JS_STMNT_DEFAULT))) {
        if (token == JS_END_OF_INPUT)
            return Fail();
        if (!owned.Get()) {
            owned.Reset(new (std::nothrow) AST_Block());
            if (!owned.Get())
                return Fail();
        }
        AST_Statement* statement = nullptr;
        if (!ParseStatement(statement))
            return false;
        if (statement && !owned.Get()->AddStatement(statement))
            return Fail();
    }
    // Set only on success, so after a failure the caller has nothing to free.
    block = owned.Release();
    return true;
}

// `a = 1, b` after var: one declaration, or left-nested lists of them. Every
// name goes to the variables of the innermost function.
bool ES_ParseState::ParseVarDeclarations(AST_Expression*& declarations, bool no_in, uint32_t* count)
{
    declarations = nullptr;
    Owned<AST_Expression> list;
    // n is the number of the declaration being read, and kMaxChain of them are accepted. `a, b, c`
    // becomes ((a, b), c).
    for (uint32_t n = 1;; ++n) {
        if (n > kMaxChain)
            return Fail();
        HeldName name(TakeIdentifier(true));
        if (!name.Get())
            return false;
        // The name is registered as soon as it is read, before its initialiser and whether it has
        // one or not.
        if (!scope->code->AddVariable(name.Get()))
            return Fail();
        AST_Expression* initialiser = nullptr;
        if (token == '=') {
            Advance(false);
            if (!ParseAssignment(initialiser, no_in))
                return false;
        }
        Owned<AST_Expression> owned_initialiser(initialiser);
        Owned<AST_Identifier> identifier(new (std::nothrow) AST_Identifier(name.Get()));
        if (!identifier.Get())
            return Fail();
        AST_Expression* declaration = nullptr;
        if (!MakeNode<AST_VariableDeclaration>(declaration, identifier, owned_initialiser))
            return Fail();
        if (!list.Get()) {
            list.Reset(declaration);
        } else {
            // The pair wraps the list read so far. If it cannot be made, the guard still owns the
            // list, but the declaration has no guard and is deleted by hand.
            AST_Expression* pair = new (std::nothrow) AST_VarDeclarationList(list.Get(), declaration);
            if (!pair) {
                delete declaration;
                return Fail();
            }
            // Released first, because Reset would otherwise delete the list that pair now holds.
            list.Release();
            list.Reset(pair);
        }
        // Lets ParseFor refuse `for (var a, b in o)`, where just one variable is allowed.
        if (count)
            *count = n;
        if (token != ',')
            break;
        Advance(false);
    }
    declarations = list.Release();
    return true;
}

// Reads the head of if, while, do, with and switch. In `if (a) /x/.test(b)` a literal follows the
// ')', whereas after the ')' of an ordinary `(a)`, read by ParsePrimary, the slash divides.
bool ES_ParseState::ParseParenthesised(AST_Expression*& expression)
{
    expression = nullptr;
    if (!Expect('(', false))
        return false;
    AST_Expression* inner = nullptr;
    if (!ParseExpression(inner, false))
        return false;
    Owned<AST_Expression> owned(inner);
    // A statement follows the ')' of a condition: '/' starts a literal there.
    if (!Expect(')', false))
        return false;
    expression = owned.Release();
    return true;
}

bool ES_ParseState::ParseIf(AST_Statement*& statement)
{
    Advance(false);
    AST_Expression* condition = nullptr;
    if (!ParseParenthesised(condition))
        return false;
    Owned<AST_Expression> owned_condition(condition);
    AST_Statement* then_statement = nullptr;
    if (!ParseStatement(then_statement))
        return false;
    Owned<AST_Statement> owned_then(then_statement);
    AST_Statement* else_statement = nullptr;
    // The innermost if sees the else first and takes it: in `if (a) if (b) x; else y;` it belongs
    // to `if (b)`. else_statement is null both without an else and with an empty one.
    if (token == JS_STMNT_ELSE) {
        Advance(false);
        if (!ParseStatement(else_statement))
            return false;
    }
    Owned<AST_Statement> owned_else(else_statement);
    return MakeNode<AST_IfStatement>(statement, owned_condition, owned_then, owned_else) || Fail();
}

bool ES_ParseState::ParseLoopBody(AST_Statement*& body)
{
    // Only the body counts as inside the loop. The depth goes down again before the result is
    // returned, so it is also right after a failure.
    ++scope->loop_depth;
    const bool ok = ParseStatement(body);
    --scope->loop_depth;
    return ok;
}

bool ES_ParseState::ParseDo(AST_Statement*& statement)
{
    Advance(false);
    AST_Statement* body = nullptr;
    if (!ParseLoopBody(body))
        return false;
    Owned<AST_Statement> owned_body(body);
    if (!Expect(JS_STMNT_WHILE, false))
        return false;
    AST_Expression* condition = nullptr;
    if (!ParseParenthesised(condition))
        return false;
    Owned<AST_Expression> owned_condition(condition);
    // The loop needs no ';' after its condition; one that is there is its own.
    if (token == ';')
        Advance(false);
    // Both loops share one node type; the last argument is false for do and true for while.
    return MakeNode<AST_WhileStatement>(statement, owned_condition, owned_body, false) || Fail();
}

bool ES_ParseState::ParseWhile(AST_Statement*& statement)
{
    Advance(false);
    AST_Expression* condition = nullptr;
    if (!ParseParenthesised(condition))
        return false;
    Owned<AST_Expression> owned_condition(condition);
    AST_Statement* body = nullptr;
    if (!ParseLoopBody(body))
        return false;
    Owned<AST_Statement> owned_body(body);
    return MakeNode<AST_WhileStatement>(statement, owned_condition, owned_body, true) || Fail();
}

// The first part of the header is read before the kind of loop is known: an `in` after it makes a
// for-in, a ';' the three-part form. It is parsed with no_in set, since `x in o` would otherwise
// be swallowed as one relational expression.
bool ES_ParseState::ParseFor(AST_Statement*& statement)
{
    Advance(false);
    if (!Expect('(', false))
        return false;
    bool var_flag = false;
    AST_Expression* initialiser = nullptr;
    if (token == JS_STMNT_VAR) {
        var_flag = true;
        Advance(false);
        uint32_t count = 0;
        if (!ParseVarDeclarations(initialiser, true, &count))
            return false;
        // The initialiser has no guard yet, so a failure here has to delete it by hand.
        if (token == JS_STMNT_IN && count != 1) {
            delete initialiser;
            return Fail();
        }
    } else if (token != ';') {
        if (!ParseExpression(initialiser, true))
            return false;
        // The flag is false after an operator, as in `for (a + b in o)`. The node type also rules
        // out `for (1 in o)`, because ParseLeftHandSide sets the flag for a literal too.
        if (token == JS_STMNT_IN && !(last_left_hand_side && IsLeftHandSide(initialiser))) {
            delete initialiser;
            return Fail();
        }
    }
    Owned<AST_Expression> owned_initialiser(initialiser);
    if (token == JS_STMNT_IN) {
        Advance(false);
        AST_Expression* object = nullptr;
        if (!ParseExpression(object, false))
            return false;
        Owned<AST_Expression> owned_object(object);
        if (!Expect(')', false))
            return false;
        AST_Statement* body = nullptr;
        if (!ParseLoopBody(body))
            return false;
        Owned<AST_Statement> owned_body(body);
        return MakeNode<AST_ForInStatement>(statement, owned_initialiser, owned_object, owned_body, var_flag) || Fail();
    }
    if (!Expect(';', false))
        return false;
    AST_Expression* condition = nullptr;
    // Any of the three parts may be missing and is then handed to the node as null, as in `for
    // (;;)`.
    if (token != ';' && !ParseExpression(condition, false))
        return false;
    Owned<AST_Expression> owned_condition(condition);
    if (!Expect(';', false))
        return false;
    AST_Expression* update = nullptr;
    if (token != ')' && !ParseExpression(update, false))
        return false;
    Owned<AST_Expression> owned_update(update);
    if (!Expect(')', false))
        return false;
    AST_Statement* body = nullptr;
    if (!ParseLoopBody(body))
        return false;
    Owned<AST_Statement> owned_body(body);
    return MakeNode<AST_ForStatement>(statement, owned_initialiser, owned_condition, owned_update, owned_body,
                                      var_flag) ||
        Fail();
}

bool ES_ParseState::ParseContinueOrBreak(AST_Statement*& statement, bool is_break)
{
    // continue needs a loop; break needs a loop or a switch unless it names
    // an enclosing statement.
    if (!is_break && scope->loop_depth == 0)
        return Fail();
    // Noted now but judged only when the next token is known, because `a: { break a; }` is valid
    // outside loops and switches.
    const bool outside = scope->loop_depth == 0 && scope->switch_depth == 0;
    // Saved before Advance, after which the lexer reports the position of the following token.
    const uint32_t keyword_line = filter.Lexer().TokenLine();
    const uint32_t keyword_column = filter.Lexer().TokenColumn();
    // A line end right after the keyword ends the statement.
    filter.newline_significant = true;
    // The flag above must be set before this call, which reads the token it applies to. With
    // `break` and `a` on separate lines, a is not taken for a label.
    Advance(false);
    HeldName label;
    if (token == JS_IDENTIFIER) {
        JS_Identifier* name = JS_Identifier::Intern(value.text, value.length);
        if (!name)
            return Fail();
        name->AddRef();
        label.Reset(name);
        // Checked before the label is consumed, so an unknown label is reported at its own
        // position.
        if (!scope->HasLabel(label.Get()))
            return Fail();  // no enclosing statement has this label
        Advance(false);
    } else if (is_break && outside) {
        return FailAt(keyword_line, keyword_column);
    }
    if (!ConsumeSemicolon())
        return false;
    if (is_break)
        return MakeNode<AST_BreakStatement>(statement, label.Get()) || Fail();
    return MakeNode<AST_ContinueStatement>(statement, label.Get()) || Fail();
}

bool ES_ParseState::ParseReturn(AST_Statement*& statement)
{
    // Tested while the keyword is still the current token, so the error points at it.
    if (!scope->is_function)
        return Fail();  // return outside every function
    // With `return` and `x` on separate lines the function returns without a value, and x becomes
    // a statement of its own.
    filter.newline_significant = true;
    Advance(false);
    AST_Expression* expression = nullptr;
    // A token that can end the statement means that there is no expression, and the node gets
    // null.
    if (token != ';' && token != '}' && token != JS_END_OF_INPUT && !ParseExpression(expression, false))
        return false;
    Owned<AST_Expression> owned(expression);
    if (!ConsumeSemicolon())
        return false;
    return MakeNode<AST_ReturnStatement>(statement, owned) || Fail();
}

bool ES_ParseState::ParseThrow(AST_Statement*& statement)
{
    // A line end after throw becomes ';', and then the expression is missing.
    filter.newline_significant = true;
    Advance(false);
    AST_Expression* expression = nullptr;
    // Unlike after return, the expression is required: a ';' at this point makes ParsePrimary
    // fail.
    if (!ParseExpression(expression, false))
        return false;
    Owned<AST_Expression> owned(expression);
    if (!ConsumeSemicolon())
        return false;
    return MakeNode<AST_ThrowStatement>(statement, owned) || Fail();
}

bool ES_ParseState::ParseWith(AST_Statement*& statement)
{
    Advance(false);
    AST_Expression* object = nullptr;
    if (!ParseParenthesised(object))
        return false;
    Owned<AST_Expression> owned_object(object);
    AST_Statement* body = nullptr;
    // Parsed with ParseStatement and not ParseLoopBody: a with does not by itself make break or
    // continue valid.
    if (!ParseStatement(body))
        return false;
    Owned<AST_Statement> owned_body(body);
    return MakeNode<AST_WithStatement>(statement, owned_object, owned_body) || Fail();
}

bool ES_ParseState::ParseSwitch(AST_Statement*& statement)
{
    Advance(false);
    AST_Expression* discriminant = nullptr;
    if (!ParseParenthesised(discriminant))
        return false;
    // The node is made before its clauses, so they can be added as they are read and its guard
    // covers the node on each later failure. If it cannot be made, the discriminant is still owned
    // here and is deleted by hand.
    Owned<AST_SwitchStatement> node(new (std::nothrow) AST_SwitchStatement(discriminant));
    if (!node.Get()) {
        delete discriminant;
        return Fail();
    }
    if (!Expect('{', false))
        return false;
    // Failures in the loop below set ok and leave through its end instead of returning, so that
    // switch_depth goes down again.
    ++scope->switch_depth;
    bool ok = true;
    bool has_default = false;
    while (ok && token != '}') {
        if (token == JS_STMNT_CASE) {
            Advance(false);
            AST_Expression* expression = nullptr;
            if (!ParseExpression(expression, false)) {
                ok = false;
                break;
            }
            Owned<AST_Expression> owned(expression);
            AST_Block* statements = nullptr;
            // statements stays null when nothing stands before the next case, so in `case 1: case
            // 2: x;` the first clause has no code.
            ok = Expect(':', false) && ParseStatementList(statements, true);
            // ok is tested first, so the expression leaves its guard only when it is really handed
            // over; after an earlier failure the guard deletes it.
            if (ok && !node.Get()->AddCaseClause(owned.Release(), statements))
                ok = Fail();
        } else if (token == JS_STMNT_DEFAULT) {
            if (has_default) {
                ok = Fail();  // a second default clause
                break;
            }
            has_default = true;
            Advance(false);
            AST_Block* statements = nullptr;
            ok = Expect(':', false) && ParseStatementList(statements, true);
            if (ok && !node.Get()->AddDefaultClause(statements))
                ok = Fail();
        } else {
            // Only case and default may stand directly between the braces. This branch also ends
            // the loop when the input runs out.
            ok = Fail();
        }
    }
    --scope->switch_depth;
    if (!ok || !Expect('}', false))
        return false;
    statement = node.Release();
    return true;
}

bool ES_ParseState::ParseTry(AST_Statement*& statement)
{
    Advance(false);
    AST_Statement* try_block = nullptr;
    if (!ParseBlock(try_block))
        return false;
    Owned<AST_Statement> owned_try(try_block);
    // The clauses wait here because the try node takes the finally block in its constructor, and
    // that block is read after them. More than one catch clause is accepted.
    Stack<AST_CatchClause*> catches;
    bool ok = true;
    while (ok && token == JS_STMNT_CATCH) {
        Advance(false);
        ok = Expect('(', false);
        // When the '(' was missing, no name is taken and the holder stays empty; the && chain
        // below then stops at ok.
        HeldName name(ok ? TakeIdentifier(false) : nullptr);
        AST_Statement* block = nullptr;
        ok = ok && name.Get() && Expect(')', false) && ParseBlock(block);
        // ParseBlock sets its result only on success, so block is null here and needs no delete.
        if (!ok)
            break;
        AST_CatchClause* clause = new (std::nothrow) AST_CatchClause(name.Get(), block);
        if (!clause) {
            delete block;
            ok = Fail();
        } else if (!catches.Push(clause)) {
            delete clause;
            ok = Fail();
        }
    }
    AST_Statement* finally_block = nullptr;
    // Kept apart from the pointer, because `finally {}` parses to null and still counts as a
    // finally.
    bool has_finally = false;
    if (ok && token == JS_STMNT_FINALLY) {
        has_finally = true;
        Advance(false);
        ok = ParseBlock(finally_block);
    }
    // A try needs at least one catch or a finally.
    if (ok && catches.Size() == 0 && !has_finally)
        ok = Fail();
    AST_TryStatement* node = nullptr;
    if (ok) {
        // try_block is passed raw while owned_try still guards it, and the guard lets go only once
        // the node exists. The finally block has no guard, so it is deleted by hand when the
        // allocation fails.
        node = new (std::nothrow) AST_TryStatement(try_block, finally_block);
        if (node)
            owned_try.Release();
        else {
            delete finally_block;
            ok = Fail();
        }
    }
    // Counts the clauses that are no longer this method's to delete, and carries over into the
    // second loop. If adding fails at index 1 of 3, the loop step still makes i 2, so only clause
    // 2 is deleted below. After full success i equals the size and nothing is deleted.
    uint32_t i = 0;
    for (; ok && i < catches.Size(); ++i) {
        if (!node->AddCatchClause(catches[i]))
            ok = Fail();  // the node deleted the clause
    }
    for (; i < catches.Size(); ++i)
        delete catches[i];
    if (!ok) {
        // node is null when the failure came before it was made, and deleting null does nothing.
        delete node;
        return false;
    }
    statement = node;
    return true;
}

bool ES_ParseState::ParseLabelled(JS_Identifier* label, AST_Statement*& statement)
{
    // The ':' after the label.
    Advance(false);
    // `a: a: x` is refused, but `a: x; a: y` is accepted, because a label leaves the stack when
    // its statement ends.
    if (scope->HasLabel(label))
        return Fail();  // a label nested inside itself
    if (!scope->labels.Push(label))
        return Fail();
    // The stack's own reference, added only after the push has succeeded. The label passed in is
    // borrowed from the HeldName in ParseStatement.
    label->AddRef();
    AST_Statement* inner = nullptr;
    const bool ok = ParseStatement(inner);
    // Labels nested inside have removed themselves by now, so the top is this one. It is popped
    // before the result is tested, so a failure leaves the stack balanced too.
    scope->labels.Top()->Release();
    scope->labels.Pop();
    if (!ok)
        return false;
    if (!inner)
        return true;  // a labelled empty statement is no statement at all
    Owned<AST_Statement> owned_inner(inner);
    return MakeNode<AST_LabelledStatement>(statement, label, owned_inner) || Fail();
}

// `function name(a, b) { ... }`: a declaration is added to the enclosing
// function's declarations; an expression is returned as a node.
bool ES_ParseState::ParseFunction(bool declaration, AST_Expression*& expression)
{
    expression = nullptr;
    DepthGuard guard(*this);
    if (guard.TooDeep())
        return Fail();
    // On entry the current token is `function`. A declaration must have a name; an expression may
    // do without.
    Advance(false);
    HeldName name;
    if (token == JS_IDENTIFIER) {
        name.Reset(TakeIdentifier(false));
        if (!name.Get())
            return false;
    } else if (declaration) {
        return Fail();
    }
    // A declaration carries its name in the code object, while the name of a function expression
    // goes to the node made at the end.
    ES_FunctionCode* code =
        declaration ? new (std::nothrow) ES_FunctionDeclaration(name.Get()) : new (std::nothrow) ES_FunctionCode();
    if (!code)
        return Fail();
    Owned<ES_FunctionCode> owned_code(code);
    if (!Expect('(', false))
        return false;
    if (token != ')') {
        for (;;) {
            // A name is required after each ',', so `function f(a,)` fails.
            HeldName parameter(TakeIdentifier(false));
            if (!parameter.Get())
                return false;
            if (!code->AddParameter(parameter.Get()))
                return Fail();
            if (token != ',')
                break;
            Advance(false);
        }
    }
    if (!Expect(')', false) || !Expect('{', false))
        return false;
    AST_Block* body = new (std::nothrow) AST_Block();
    if (!body)
        return Fail();
    // From here the body is left to the code object, which owned_code guards, so the failure paths
    // below do not delete it separately. The plain pointer is still used to fill it.
    code->SetBody(body);

    // A fresh Scope hides the loops, switches and labels around the function and makes `return`
    // valid.
    Scope function_scope;
    function_scope.code = code;
    function_scope.is_function = true;
    Scope* outer = scope;
    scope = &function_scope;
    const bool ok = ParseSourceElements('}', body);
    // Put back before the result is tested; otherwise a failure would leave scope pointing at
    // function_scope after this frame is gone.
    scope = outer;
    if (!ok)
        return false;
    // After a function expression '/' divides; after a declaration a
    // statement follows.
    if (!Expect('}', !declaration))
        return false;
    if (declaration) {
        // The list holds the declaration from now on; it deletes it itself
        // when it cannot.
        owned_code.Release();
        // scope is the enclosing function again at this point, so the declaration is added there
        // and not to itself.
        if (!scope->code->AddFunctionDeclaration(static_cast<ES_FunctionDeclaration*>(code)))
            return Fail();
        return true;
    }
    return MakeNode<AST_FunctionExpression>(expression, name.Get(), owned_code) || Fail();
}

// ---------------------------------------------------------------- expressions

bool ES_ParseState::ParseExpression(AST_Expression*& expression, bool no_in, AST_Expression* first)
{
    expression = nullptr;
    AST_Expression* left = nullptr;
    if (!ParseAssignment(left, no_in, first))
        return false;
    Owned<AST_Expression> owned(left);
    // Each ',' wraps what came before it, so `a, b, c` is ((a, b), c). Lists in which the comma
    // separates items, such as arguments and array elements, call ParseAssignment instead.
    for (uint32_t n = 0; token == ','; ++n) {
        if (n >= kMaxChain)
            return Fail();
        Advance(false);
        AST_Expression* right = nullptr;
        if (!ParseAssignment(right, no_in))
            return false;
        Owned<AST_Expression> owned_right(right);
        AST_Expression* comma = nullptr;
        if (!MakeNode<AST_CommaExpression>(comma, owned, owned_right))
            return Fail();
        // MakeNode has emptied the guard, so this Reset deletes nothing.
        owned.Reset(comma);
        last_left_hand_side = false;
    }
    expression = owned.Release();
    return true;
}

bool ES_ParseState::ParseAssignment(AST_Expression*& expression, bool no_in, AST_Expression* first)
{
    expression = nullptr;
    // Parentheses, brackets, arguments and the right side of `a = b = c` all come back through
    // this method, so counting here bounds their nesting.
    DepthGuard guard(*this);
    if (guard.TooDeep()) {
        // Whoever receives first owns it, and ParseMember, which would normally take charge of it,
        // is not reached.
        delete first;
        return Fail();
    }
    AST_Expression* target = nullptr;
    if (!ParseConditional(target, no_in, first))
        return false;
    Owned<AST_Expression> owned_target(target);
    const int compound = CompoundAssignment(token);
    // Without an assignment last_left_hand_side stays as the operand left it, and ParseFor reads
    // it after the whole expression.
    if (token != '=' && compound == -2) {
        expression = owned_target.Release();
        return true;
    }
    // Only a left-hand-side expression can be assigned to.
    if (!last_left_hand_side)
        return Fail();
    // The flag had to be tested before this point, because parsing the right side overwrites it.
    // In `a + b = c` ParseBinary has already cleared it, so the '=' is refused.
    Advance(false);
    AST_Expression* value_expression = nullptr;
    // Recursing for the right side groups `a = b = c` as a = (b = c), with no_in still in force.
    if (!ParseAssignment(value_expression, no_in))
        return false;
    Owned<AST_Expression> owned_value(value_expression);
    bool made;
    // At this point -2 can only mean a plain '=', since other tokens have returned above. -1 is
    // `+=`, which uses the node for addition with true as its last argument.
    if (compound == -2)
        made = MakeNode<AST_AssignExpression>(expression, owned_target, owned_value);
    else if (compound == -1)
        made = MakeNode<AST_AddExpression>(expression, owned_target, owned_value, true);
    else
        made = MakeNode<AST_CompoundAssignExpression>(expression, owned_target, owned_value, compound);
    if (!made)
        return Fail();
    // Cleared only now, because the operands on the right side have set the flag again.
    last_left_hand_side = false;
    return true;
}

bool ES_ParseState::ParseConditional(AST_Expression*& expression, bool no_in, AST_Expression* first)
{
    expression = nullptr;
    AST_Expression* condition = nullptr;
    if (!ParseBinary(condition, LEVEL_LOGICAL_OR, no_in, first))
        return false;
    if (token != '?') {
        expression = condition;
        return true;
    }
    Owned<AST_Expression> owned_condition(condition);
    Advance(false);
    AST_Expression* then_expression = nullptr;
    // `in` is allowed between '?' and ':' even in a for header, since the ':' marks where this
    // part ends. The part after the ':' obeys no_in again.
    if (!ParseAssignment(then_expression, false))
        return false;
    Owned<AST_Expression> owned_then(then_expression);
    if (!Expect(':', false))
        return false;
    AST_Expression* else_expression = nullptr;
    // Going through ParseAssignment groups `a ? b : c ? d : e` as a ? b : (c ? d : e).
    if (!ParseAssignment(else_expression, no_in))
        return false;
    Owned<AST_Expression> owned_else(else_expression);
    if (!MakeNode<AST_ConditionalExpression>(expression, owned_condition, owned_then, owned_else))
        return Fail();
    last_left_hand_side = false;
    return true;
}

bool ES_ParseState::ParseBinary(AST_Expression*& expression, int level, bool no_in, AST_Expression* first)
{
    expression = nullptr;
    // Each level asks the next tighter one for its operands, down to ParseUnary. In `a + b * c`
    // the additive level reads a, sees '+', and gets the whole of b * c back as its right operand.
    // The descent has a fixed number of levels, so it needs no DepthGuard.
    if (level == LEVEL_UNARY)
        return ParseUnary(expression, first);
    AST_Expression* left = nullptr;
    if (!ParseBinary(left, level + 1, no_in, first))
        return false;
    Owned<AST_Expression> owned(left);
    for (uint32_t n = 0;; ++n) {
        // The loop groups to the left. For `a - b - c` it reads a, then b and builds (a - b), then
        // c and builds ((a - b) - c). The right operand starts one level tighter, so it cannot
        // take the second '-' for itself.
        const int op = OperatorAt(level, token, no_in);
        if (op == -2)
            break;
        if (n >= kMaxChain)
            return Fail();
        Advance(false);
        AST_Expression* right = nullptr;
        if (!ParseBinary(right, level + 1, no_in, nullptr))
            return false;
        AST_Expression* node = MakeBinary(level, op, owned.Get(), right);
        if (!node) {
            // The left operand is still in its guard; only the right one has no owner.
            delete right;
            return Fail();
        }
        owned.Release();
        owned.Reset(node);
        // An operator makes the result unfit as an assignment target. When the loop finds none,
        // the flag set by the operand stands.
        last_left_hand_side = false;
    }
    expression = owned.Release();
    return true;
}

bool ES_ParseState::ParseUnary(AST_Expression*& expression, AST_Expression* first)
{
    expression = nullptr;
    // With first given, the operand has already begun and token is what follows it. Looking for a
    // prefix operator now would take the '-' of `a - b` for a sign.
    if (first)
        return ParsePostfix(expression, first);
    const int op = token;
    switch (op) {
    case JS_OP_DELETE:
    case JS_OP_VOID:
    case JS_OP_TYPEOF:
    case JS_OP_INCREMENT:
    case JS_OP_DECREMENT:
    case '+':
    case '-':
    case '~':
    case '!':
        break;
    default:
        return ParsePostfix(expression, nullptr);
    }
    // Counted only once a prefix operator is found, so `!!a` uses two levels here and a plain
    // operand none.
    DepthGuard guard(*this);
    if (guard.TooDeep())
        return Fail();
    Advance(false);
    AST_Expression* operand = nullptr;
    // The operand may itself begin with a prefix operator, so `!-a` becomes !(-a).
    if (!ParseUnary(operand, nullptr))
        return false;
    AST_Expression* node = nullptr;
    switch (op) {
    case JS_OP_DELETE:
        node = new (std::nothrow) AST_DeleteExpression(operand);
        break;
    case JS_OP_VOID:
        node = new (std::nothrow) AST_VoidExpression(operand);
        break;
    case JS_OP_TYPEOF:
        node = new (std::nothrow) AST_TypeofExpression(operand);
        break;
    case JS_OP_INCREMENT:
        // The first flag is true for '++' and false for '--'; the second is true for the prefix
        // form, while ParsePostfix passes false.
        node = new (std::nothrow) AST_IncDecExpression(operand, true, true);
        break;
    case JS_OP_DECREMENT:
        node = new (std::nothrow) AST_IncDecExpression(operand, false, true);
        break;
    case '+':
        node = new (std::nothrow) AST_UnarySignExpression(operand, true);
        break;
    case '-':
        node = new (std::nothrow) AST_UnarySignExpression(operand, false);
        break;
    case '~':
        node = new (std::nothrow) AST_BitNotExpression(operand);
        break;
    default:
        node = new (std::nothrow) AST_NotExpression(operand);
        break;
    }
    if (!node) {
        delete operand;
        return Fail();
    }
    last_left_hand_side = false;
    expression = node;
    return true;
}

bool ES_ParseState::ParsePostfix(AST_Expression*& expression, AST_Expression* first)
{
    expression = nullptr;
    AST_Expression* operand = nullptr;
    if (!ParseLeftHandSide(operand, first))
        return false;
    // No line end may stand between the operand and a postfix operator: on
    // a new line '++' and '--' belong to the next statement.
    if ((token != JS_OP_INCREMENT && token != JS_OP_DECREMENT) || filter.newline_seen) {
        expression = operand;
        return true;
    }
    const bool increment = token == JS_OP_INCREMENT;
    Advance(true);  // the operand ended: '/' divides
    Owned<AST_Expression> owned_operand(operand);
    if (!MakeNode<AST_IncDecExpression>(expression, owned_operand, increment, false))
        return Fail();
    last_left_hand_side = false;
    return true;
}

bool ES_ParseState::ParseLeftHandSide(AST_Expression*& expression, AST_Expression* first)
{
    expression = nullptr;
    AST_Expression* e = nullptr;
    // ParseMember stops at the first '(' that belongs to no `new`. The loop below then takes calls
    // and member accesses in any order, as in `a.b(c)[d](e)`, each wrapping what came before.
    if (!ParseMember(e, first))
        return false;
    Owned<AST_Expression> owned(e);
    for (uint32_t n = 0;; ++n) {
        if (n >= kMaxChain)
            return Fail();
        if (token == '(') {
            // The call is built around the callee first, and its arguments are added while they
            // are parsed. It is in the guard before ParseArguments runs, so a failure there still
            // frees it.
            AST_CallExpression* call = nullptr;
            if (!MakeNode<AST_CallExpression>(call, owned))
                return Fail();
            owned.Reset(call);
            if (!ParseArguments(call))
                return false;
            continue;
        }
        bool matched = false;
        // Let go beforehand, because ParseMemberSuffix may wrap current in a new node and Reset
        // would then delete the child. Reset takes back whatever came of it, also after a failure,
        // when current is unchanged.
        AST_Expression* current = owned.Release();
        const bool ok = ParseMemberSuffix(current, &matched);
        owned.Reset(current);
        if (!ok)
            return false;
        if (!matched)
            break;
    }
    // Set at the end, because arguments and subscripts parsed in the loop change the flag as well.
    // The operators handled further up clear it again.
    last_left_hand_side = true;
    expression = owned.Release();
    return true;
}

bool ES_ParseState::ParseMember(AST_Expression*& expression, AST_Expression* first)
{
    expression = nullptr;
    Owned<AST_Expression> owned;
    if (first) {
        // This is where the node that ParseStatement made for a leading name gets its owner;
        // parsing goes on with the token after the name.
        owned.Reset(first);
    } else if (token == JS_OP_NEW) {
        DepthGuard guard(*this);
        if (guard.TooDeep())
            return Fail();
        Advance(false);
        AST_Expression* constructor = nullptr;
        // The recursion reads a member expression without calls. In `new a.b(c).d` the constructor
        // is a.b, (c) are its arguments, and .d is taken by the loop at the end. In `new new
        // A(1)(2)` the inner `new` gets (1) and the outer one (2).
        if (!ParseMember(constructor, nullptr))
            return false;
        const bool has_arguments = token == '(';
        Owned<AST_Expression> owned_constructor(constructor);
        AST_NewExpression* node = nullptr;
        if (!MakeNode<AST_NewExpression>(node, owned_constructor, has_arguments))
            return Fail();
        owned.Reset(node);
        if (!has_arguments) {
            // `new a` without arguments: the member accesses went to a.
            expression = owned.Release();
            return true;
        }
        if (!ParseArguments(node))
            return false;
    } else {
        AST_Expression* primary = nullptr;
        if (!ParsePrimary(primary))
            return false;
        owned.Reset(primary);
    }
    // Stops at a '(' because that is no member suffix; the `new` or the ParseLeftHandSide that
    // called decides what the parentheses belong to.
    for (uint32_t n = 0;; ++n) {
        if (n >= kMaxChain)
            return Fail();
        bool matched = false;
        AST_Expression* current = owned.Release();
        const bool ok = ParseMemberSuffix(current, &matched);
        owned.Reset(current);
        if (!ok)
            return false;
        if (!matched)
            break;
    }
    expression = owned.Release();
    return true;
}

// `.name` or `[expression]` after expression, which it then wraps; matched
// tells whether there was one. On failure expression is left as it was.
bool ES_ParseState::ParseMemberSuffix(AST_Expression*& expression, bool* matched)
{
    *matched = false;
    if (token == '.') {
        *matched = true;
        Advance(false);
        // An identifier token is required, so `a.delete` fails: the lexer returns keywords under
        // their own codes.
        HeldName name(TakeIdentifier(true));
        if (!name.Get())
            return false;
        // The caller owns the object until the node exists, so `expression`
        // changes only on success.
        AST_Expression* node = nullptr;
        if (!MakeNode<AST_MemberExpression>(node, expression, name.Get()))
            return Fail();
        expression = node;
        return true;
    }
    if (token == '[') {
        *matched = true;
        Advance(false);
        AST_Expression* property = nullptr;
        // A full expression may stand here, commas included. `in` is allowed even inside a for
        // header, because the ']' shows where the subscript ends.
        if (!ParseExpression(property, false))
            return false;
        Owned<AST_Expression> owned(property);
        if (!Expect(']', true))
            return false;
        AST_Expression* node = nullptr;
        if (!MakeNode<AST_MemberExpression>(node, expression, owned))
            return Fail();
        expression = node;
        return true;
    }
    return true;
}

bool ES_ParseState::ParseArguments(AST_Expression* call_expression)
{
    // An unchecked cast. The callers pass a call node or a `new` node, so AST_NewExpression has to
    // derive from AST_CallExpression.
    AST_CallExpression* call = static_cast<AST_CallExpression*>(call_expression);
    if (!Expect('(', false))
        return false;
    // Each argument is an assignment expression, because a ',' separates arguments here. After a
    // ',' another argument must follow, so `f(a,)` fails.
    if (token != ')') {
        for (uint32_t n = 0;; ++n) {
            if (n >= kMaxChain)
                return Fail();
            AST_Expression* argument = nullptr;
            if (!ParseAssignment(argument, false))
                return false;
            if (!call->AddArgument(argument))
                return Fail();
            if (token != ',')
                break;
            Advance(false);
        }
    }
    // A finished argument list ends an operand, so a '/' after it divides.
    return Expect(')', true);
}

bool ES_ParseState::ParsePrimary(AST_Expression*& expression)
{
    expression = nullptr;
    switch (token) {
    case JS_THIS:
        Advance(true);
        return MakeNode<AST_This>(expression) || Fail();
    case JS_IDENTIFIER: {
        HeldName name(TakeIdentifier(true));
        if (!name.Get())
            return false;
        return MakeNode<AST_Identifier>(expression, name.Get()) || Fail();
    }
    case JS_NULL:
    case JS_TRUE:
    case JS_FALSE:
    case JS_STRING:
    case JS_NUMERIC_LITERAL:
    case JS_REGULAR_EXPRESSION:
        return ParseLiteral(expression);
    case '[':
        return ParseArrayLiteral(expression);
    case '{':
        return ParseObjectLiteral(expression);
    case '(': {
        Advance(false);
        AST_Expression* inner = nullptr;
        if (!ParseExpression(inner, false))
            return false;
        Owned<AST_Expression> owned(inner);
        if (!Expect(')', true))
            return false;
        // Parentheses leave no node of their own; the grouping survives only in the shape of the
        // tree.
        expression = owned.Release();
        return true;
    }
    case JS_STMNT_FUNCTION:
        // ParseSourceElement and ParseStatement deal with `function` at the start of a statement,
        // so here it begins a function expression.
        return ParseFunction(false, expression);
    default:
        return Fail();
    }
}

bool ES_ParseState::ParseLiteral(AST_Expression*& expression)
{
    JS_Value literal;
    switch (token) {
    case JS_NULL:
        literal.SetNull();
        break;
    case JS_TRUE:
    case JS_FALSE:
        literal.SetBoolean(token == JS_TRUE);
        break;
    case JS_NUMERIC_LITERAL:
        literal.SetNumber(value.number);
        break;
    case JS_STRING:
        literal.SetString(value.string);  // the value takes the record over
        // Cleared before Advance, which would otherwise delete the record that literal now holds.
        value.string = nullptr;
        break;
    default:  // JS_REGULAR_EXPRESSION
        // The object is made during parsing, before Advance, because value.text lasts only until
        // the next scan. regexp_maker, when set, takes the place of ES_MakeRegExpLiteral.
        if (!(regexp_maker ? regexp_maker : ES_MakeRegExpLiteral)(global, value.text, value.length, literal))
            return Fail();
        break;
    }
    Advance(true);
    return MakeNode<AST_Literal>(expression, literal) || Fail();
}

bool ES_ParseState::ParseArrayLiteral(AST_Expression*& expression)
{
    expression = nullptr;
    Advance(false);
    Owned<AST_ArrayLiteral> array(new (std::nothrow) AST_ArrayLiteral());
    if (!array.Get())
        return Fail();
    // A ',' where an element could start adds a null element, so `[1,,2]` gives 1, null, 2. The
    // ',' after an element is consumed together with it, so `[1,]` has one element.
    while (token != ']') {
        if (token == ',') {
            if (!array.Get()->AddElement(nullptr))
                return Fail();
            Advance(false);
            continue;
        }
        AST_Expression* element = nullptr;
        if (!ParseAssignment(element, false))
            return false;
        if (!array.Get()->AddElement(element))
            return Fail();
        if (token == ']')
            break;
        if (!Expect(',', false))
            return false;
    }
    Advance(true);
    expression = array.Release();
    return true;
}

bool ES_ParseState::ParseObjectLiteral(AST_Expression*& expression)
{
    expression = nullptr;
    Advance(false);
    Owned<AST_ObjectLiteral> object(new (std::nothrow) AST_ObjectLiteral());
    if (!object.Get())
        return Fail();
    // Each round of the loop needs a name, so a trailing comma as in `{a: 1,}` fails.
    if (token != '}') {
        for (;;) {
            // The name: an identifier's text, a string's text up to its
            // first NUL, or a number's text.
            char number_text[kNumberTextSize];
            ES_StringBuffer* name_record = nullptr;
            const char* name = nullptr;
            // Keywords have token codes of their own, so one can be a property name only in
            // quotes.
            if (token == JS_IDENTIFIER) {
                name = value.text;
            } else if (token == JS_STRING) {
                name_record = value.string;  // freed once its text is copied
                value.string = nullptr;
                name = name_record->Text();
            } else if (token == JS_NUMERIC_LITERAL) {
                // Made from the value and not from the spelling, so `{0x10: a}` and `{16: a}` name
                // the same property.
                name = NumberToText(number_text, value.number);
            } else {
                return Fail();
            }
            // An identifier's text lives only until the next token is read.
            Owned<ES_StringBuffer> owned_record(name_record);
            ES_StringBuffer copy(name);
            if (!copy.RawText())
                return Fail();
            // Frees the scanned record now that copy holds the text, instead of keeping it while
            // the property's value, which may be long and nested, is parsed.
            owned_record.Reset(nullptr);
            Advance(false);
            if (!Expect(':', false))
                return false;
            AST_Expression* property_value = nullptr;
            if (!ParseAssignment(property_value, false))
                return false;
            // copy ends with this round of the loop, so AddProperty must not keep the pointer it
            // is given.
            if (!object.Get()->AddProperty(copy.Text(), property_value))
                return Fail();
            if (token != ',')
                break;
            Advance(false);
        }
    }
    // The literal is an operand, so a '/' after it divides. A '{' at the start of a statement does
    // not come here, because ParseStatement reads it as a block.
    if (!Expect('}', true))
        return false;
    expression = object.Release();
    return true;
}
