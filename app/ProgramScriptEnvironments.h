// app/ProgramScriptEnvironments.h
// The program's script host of pages: the DOM library's environments, scheduler and event tasks.
#pragma once

#include "dom/host/DomScriptHost.h"

// Each frames document gets its page environment (window, document, prototypes, scheduler);
// its element, key and window events run as the page's script tasks.
class ProgramScriptEnvironments : public DomScriptHost {};
