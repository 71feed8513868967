// tools/tirel-ui/PrefsCommands.h
// The commands of the preference dialog and its small dialogs: `prefs PAGE` and `dialog CLASS [ARG]`.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class Prefs;

// What every command of the tool is given besides its words.
struct CommandContext {
    QStringList steps;
    QString png;
    QSize size;
    Prefs* prefs = nullptr;
};

class PrefsCommands {
public:
    // `prefs PAGE`: a main window loading nothing, then its preferences on the page (an id or
    // a page name). Exits 2 for a page name that is not one.
    static int RunPrefs(const std::string& page, const CommandContext& context);
    // True when the class is one of this file's dialogs.
    static bool IsDialog(const std::string& name);
    // `dialog HomePageDialog|UrlDialog|ButtonStatusBarDialog|AskTextDialog gettext|password`,
    // run modally as the program runs it.
    static int RunDialog(const std::string& name, const std::vector<std::string>& args, const CommandContext& context);
};
