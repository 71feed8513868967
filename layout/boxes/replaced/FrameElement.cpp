// layout/boxes/replaced/FrameElement.cpp
// The frame interface's destructor.
#include "layout/boxes/replaced/FrameElement.h"

FrameElement::~FrameElement() = default;
