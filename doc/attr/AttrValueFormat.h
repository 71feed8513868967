// doc/attr/AttrValueFormat.h
// Prints a stored attribute value the one way that tools and tree dumps show it.
#pragma once

#include <string>

struct AttrValue;

// none, true/false, a decimal number, a colour (COLOR, ICONBGCOLOR, numeric BGCOLOR) as
// 0xHHHHHHHH or -1, "string", <address#fragment> with the password masked, (1,2) for a
// number list, {name="v" ...} for a parameter list, null for a missing pointer; collected
// text as "text", declarations as decls, a sheet as sheet, a script property as property.
std::string FormatAttrValue(int code, const AttrValue& value);
