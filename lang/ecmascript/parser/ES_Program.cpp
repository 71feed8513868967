// lang/ecmascript/parser/ES_Program.cpp
// The compiled program record and the code it holds.
#include "lang/ecmascript/parser/ES_Program.h"

#include "lang/ecmascript/runtime/ES_FunctionCode.h"

ES_Program::ES_Program(ES_FunctionCode* function_code) : code(function_code)
{
    code->AddRef();
}

ES_Program::~ES_Program()
{
    code->Release();
}

AST_Block* ES_Program::Body() const
{
    return code->Body();
}
