// url/loading/ScriptEnvironment.cpp
// What the URL layer asks of a document's script environment and of the document itself.
#include "url/loading/ScriptEnvironment.h"

ScriptEnvironment::~ScriptEnvironment() = default;

ScriptProgram* ScriptEnvironment::CompileText(const char* text, size_t length)
{
    const ScriptTextPiece piece = {text ? text : "", text ? length : 0};
    return Compile(&piece, 1);
}

ScriptDocument::~ScriptDocument() = default;
