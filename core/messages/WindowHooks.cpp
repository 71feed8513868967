// core/messages/WindowHooks.cpp
// What the core asks of a browser window: message handling, progress, names and a dialog parent.
#include "core/messages/WindowHooks.h"

WindowHooks::~WindowHooks() = default;
