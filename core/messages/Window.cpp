// core/messages/Window.cpp
// What the core asks of a browser window: message handling, progress, names and a dialog parent.
#include "core/messages/Window.h"

Window::~Window() = default;
