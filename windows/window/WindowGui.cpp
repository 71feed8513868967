// windows/window/WindowGui.cpp
// What a core window asks of the document window that shows it: progress, texts, title, dialogs.
#include "windows/window/WindowGui.h"

WindowGui::~WindowGui() = default;
