// tools/tirel-ui/ToolPrefsServices.cpp
// What the preferences would change in the program's other parts, printed as effect lines instead.
#include "ToolPrefsServices.h"

#include "StepRunner.h"

#include <string>

void ToolPrefsServices::SetImageMode(int mode)
{
    StepRunner::Print("call SetImageMode " + std::to_string(mode));
}
