// tools/tirel-render/PageLoad.h
// The page tirel-render lays out from an address: its body loaded through the registry to its end.
#pragma once

#include <string>

class Url;

// Whether the text names an address ("SCHEME://...") rather than a file.
bool IsPageAddress(const std::string& text);

// Loads the address (following its redirects) to its end and gives its body as the server sent
// it; false, with "tirel-render: ..." on standard error, when it did not load.
bool LoadPageBody(const Url& address, int timeoutSeconds, std::string* body);
