// windows/seams/ScriptEnvironmentFactory.cpp
// What a frames document asks of the script host: the script environment of its page.
#include "windows/seams/ScriptEnvironmentFactory.h"

namespace {

ScriptEnvironmentFactory* g_installed = nullptr;

}  // namespace

ScriptEnvironmentFactory::~ScriptEnvironmentFactory()
{
    // Destroying a factory that was already replaced must leave its successor installed.
    if (g_installed == this)
        g_installed = nullptr;
}

void ScriptEnvironmentFactory::Install(ScriptEnvironmentFactory* factory)
{
    g_installed = factory;
}

ScriptEnvironmentFactory* ScriptEnvironmentFactory::Installed()
{
    return g_installed;
}

bool ScriptEnvironmentFactory::SendElementEvent(ScriptEnvironment*, int, HtmlElement*, HtmlElement*, HtmlElement*,
                                                HtmlElement*, int, int, int, int, bool, bool)
{
    // Without an override no event is taken, so the default action stays with the document.
    return false;
}

void ScriptEnvironmentFactory::SendKeyEvent(ScriptEnvironment*, int, int, bool, bool)
{
}

void ScriptEnvironmentFactory::SendWindowEvent(ScriptEnvironment*, int)
{
}

void ScriptEnvironmentFactory::ClearScheduler(ScriptEnvironment*)
{
}

void ScriptEnvironmentFactory::DropElements(ScriptEnvironment*)
{
}

bool ScriptEnvironmentFactory::RunsUnfinishedScript(ScriptEnvironment*)
{
    return false;
}
