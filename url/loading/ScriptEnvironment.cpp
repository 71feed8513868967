// url/loading/ScriptEnvironment.cpp
// What the URL layer asks of a document's script environment and of the document itself.
#include "url/loading/ScriptEnvironment.h"

ScriptEnvironment::~ScriptEnvironment() = default;

ScriptDocument::~ScriptDocument() = default;
