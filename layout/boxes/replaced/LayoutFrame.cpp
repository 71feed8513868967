// layout/boxes/replaced/LayoutFrame.cpp
// The frame interface's destructor.
#include "layout/boxes/replaced/LayoutFrame.h"

LayoutFrame::~LayoutFrame() = default;
