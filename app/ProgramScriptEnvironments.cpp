// app/ProgramScriptEnvironments.cpp
// The program's script host of pages: the DOM library's environments, scheduler and event tasks.
#include "app/ProgramScriptEnvironments.h"
