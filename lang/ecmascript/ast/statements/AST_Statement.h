// lang/ecmascript/ast/statements/AST_Statement.h
// The base of every syntax-tree node: a statement that executes as a resumable step and prints itself as source text.
#pragma once

#include <cstdint>

class AST_LabelledStatement;
class ES_Context;
class ES_StringBuffer;
class JS_State;

// The most statements of a block, clauses of a switch, elements of an array
// literal or properties of an object literal: a running node keeps the one in
// progress in its state's phase, which must not overflow. A longer list does
// not parse.
inline constexpr uint32_t kMaxNodeListLength = 1u << 28;

// Nodes are built by the parser and never change afterwards; every run keeps
// its data in its JS_State, so one node may run in many states at once. A
// node runs a child by pushing a state for it and returning a phase; it never
// calls the child itself.
class AST_Statement {
public:
    AST_Statement() = default;
    AST_Statement(const AST_Statement&) = delete;
    AST_Statement& operator=(const AST_Statement&) = delete;
    // Deletes the child nodes the node owns and releases its identifiers.
    virtual ~AST_Statement() = default;

    // 0 or more: the next phase of the state; negative: the completion status.
    virtual int Execute(ES_Context* context, JS_State& state) = 0;
    // Appends the statement as source text.
    virtual void PrintStatement(ES_StringBuffer& buffer) = 0;

    // The labelled statement that directly wraps this one (set by the parser
    // when it builds the labelled statement); a labelled statement's own link
    // continues the chain outward.
    AST_LabelledStatement* label_link = nullptr;
};
