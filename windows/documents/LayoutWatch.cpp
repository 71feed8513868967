// windows/documents/LayoutWatch.cpp
// The out-of-line destructor of the formatting watch.
#include "windows/documents/LayoutWatch.h"

LayoutWatch::~LayoutWatch() = default;
