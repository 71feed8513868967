// tools/tirel-ssl/MessageCommand.cpp
// placeholder
#include "tools/tirel-ssl/ToolText.h"
namespace ssltool { int MessageCommand(const std::vector<std::string>&) { Fail("message: not yet"); } }
