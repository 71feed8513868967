// layout/engine/LayoutHost.cpp
// The out-of-line destructor of the document interface of layout.
#include "layout/engine/LayoutHost.h"

LayoutHost::~LayoutHost() = default;
