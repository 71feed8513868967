// doc/document/DocumentHost.cpp
// What a parse tree asks of the document that feeds it: its script environment, its window's message handler, inline loads.
#include "doc/document/DocumentHost.h"

DocumentHost::~DocumentHost() = default;
