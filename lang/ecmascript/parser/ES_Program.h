// lang/ecmascript/parser/ES_Program.h
// A compiled program: its top-level statements with the variables and functions it declares.
#pragma once

#include <cstdint>

class AST_Block;
class ES_FunctionCode;

// Owned by the host from ES_CompileProgram to ES_DeleteProgram. The code
// record holds the body, the names declared with var outside functions (a
// repeated declaration repeated) and the top-level function declarations.
class ES_Program {
public:
    // Takes a reference to the code.
    explicit ES_Program(ES_FunctionCode* code);
    ES_Program(const ES_Program&) = delete;
    ES_Program& operator=(const ES_Program&) = delete;
    ~ES_Program();

    ES_FunctionCode& Code() const { return *code; }
    AST_Block* Body() const;

private:
    ES_FunctionCode* code;
};
