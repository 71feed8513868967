// lang/ecmascript/ast/statements/AST_CaseClause.h
// One clause of a switch statement: its case expression (none for default) and its statements.
#pragma once

class AST_Expression;
class AST_Statement;

// A plain record owned by its switch statement.
struct AST_CaseClause {
    AST_Statement* statements = nullptr;        // may be null
    AST_Expression* case_expression = nullptr;  // null for default
};
