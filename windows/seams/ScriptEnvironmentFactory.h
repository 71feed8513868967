// windows/seams/ScriptEnvironmentFactory.h
// What a frames document asks of the script host: the script environment of its page.
#pragma once

class FramesDocument;
class ScriptEnvironment;

// The script host above the windows library makes the environment (its global object and
// the document object whose write and writeln reach FramesDocument::WriteText). Installed by
// the program and the tools; without one no page runs scripts.
class ScriptEnvironmentFactory {
public:
    virtual ~ScriptEnvironmentFactory();
    // A new environment for the document, owned by it; null when none can be made.
    virtual ScriptEnvironment* CreateScriptEnvironment(FramesDocument* document) = 0;

    // Installed by app/ and the tools (tests install fakes); null uninstalls.
    static void Install(ScriptEnvironmentFactory* factory);
    // The installed factory, or null when none is.
    static ScriptEnvironmentFactory* Installed();
};
