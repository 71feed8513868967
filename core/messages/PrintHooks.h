// core/messages/PrintHooks.h
// The handlers of the four printing message numbers: accepted, and nothing is done yet.
#pragma once

#include <QtGlobal>

// One per number from MSG_PRINT (0x8030) to MSG_PRINT_3 (0x8033); each returns 0.
int PrintHook0(quintptr par1, quintptr par2);
int PrintHook1(quintptr par1, quintptr par2);
int PrintHook2(quintptr par1, quintptr par2);
int PrintHook3(quintptr par1, quintptr par2);
