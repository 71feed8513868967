// core/messages/PrintHooks.cpp
// The handlers of the four printing message numbers: accepted, and nothing is done yet.
#include "core/messages/PrintHooks.h"

int PrintHook0(quintptr, quintptr)
{
    return 0;
}

int PrintHook1(quintptr, quintptr)
{
    return 0;
}

int PrintHook2(quintptr, quintptr)
{
    return 0;
}

int PrintHook3(quintptr, quintptr)
{
    return 0;
}
