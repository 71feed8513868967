// core/MessageBoxHost.cpp
// What the message boxes ask of the user interface and the preferences.
#include "core/MessageBoxHost.h"

MessageBoxHost::~MessageBoxHost() = default;
