// dom/host/ScriptOrigin.h
// Whether a page's script may reach another page's window or document: the same scheme, host and port.
#pragma once

class Document;
class Url;

// An origin is the scheme, the host name without case and the port with the scheme's default
// filled in; file: pages are one origin among themselves. The document of the script that is
// running decides, whatever object the script reached the other page through.
class ScriptOrigin {
public:
    static bool Same(const Url& a, const Url& b);
    // Whether the running script (none: the browser itself asks) may reach the document.
    static bool RunningMayReach(Document* target);
};
