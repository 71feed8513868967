// tools/tirel-fetch/MessageNames.h
// The names of the message numbers, for the lines the tool prints.
#pragma once

#include <cstdint>

// The constant's name in core/messages/MessageNumbers.h, or null for a number without one.
const char* MessageName(uint16_t msg);
