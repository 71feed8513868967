// tools/ToolPreferences.h
// The preference options the network tools share: the home folder, the global and fixed files, and changes.
#pragma once

#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Reads the preferences as tirel-prefs does: the user file in DIR/.tirel (DIR from --home, else
// $HOME), the global and the fixed file, then each --set 'Section|Key=Value' in memory. Nothing
// is ever written back.
class ToolPreferences {
public:
    // Deletes the preferences without committing them: the changes of --set (and any a tool
    // makes while it runs) stay in memory, so the user file is never written by a tool.
    struct DropChangesDelete {
        void operator()(Prefs* prefs) const
        {
            prefs->Store().DropChanges();
            delete prefs;
        }
    };
    using Pointer = std::unique_ptr<Prefs, DropChangesDelete>;

    ToolPreferences()
        : m_home("home", "Home folder (default $HOME).", "DIR"),
          m_global("global", "Global file.", "FILE", "/etc/tirelrc"),
          m_fixed("fixed", "Fixed file.", "FILE", "/etc/tirelrc.fixed"),
          m_set("set", "Change a key in memory: 'Section|Key=Value'.", "CHANGE")
    {
    }

    void AddTo(QCommandLineParser& parser) const { parser.addOptions({m_home, m_global, m_fixed, m_set}); }

    // The preferences, or null with the reason when a change is malformed. Keys the fixed file
    // holds are listed in refused as "Section|Key".
    Pointer Read(const QCommandLineParser& parser, std::string* error,
                 std::vector<std::string>* refused = nullptr) const
    {
        std::vector<std::string> changes;
        for (const QString& text : parser.values(m_set))
            changes.push_back(text.toLocal8Bit().toStdString());
        return Read(parser.isSet(m_home) ? QFile::encodeName(parser.value(m_home)).toStdString() : std::string(),
                    QFile::encodeName(parser.value(m_global)).toStdString(),
                    QFile::encodeName(parser.value(m_fixed)).toStdString(), changes, error, refused);
    }

    // The same from the values themselves: the home folder (empty: $HOME), the global and fixed
    // files and the changes.
    static Pointer Read(const std::string& home, const std::string& globalFile, const std::string& fixedFile,
                        const std::vector<std::string>& changes, std::string* error,
                        std::vector<std::string>* refused = nullptr)
    {
        if (!home.empty())
            ::setenv("HOME", home.c_str(), 1);
        const std::string userFile = QFile::encodeName(QDir::homePath()).toStdString() + "/.tirel/tirel.ini";
        Pointer prefs(new Prefs(userFile.c_str(), globalFile.c_str(), fixedFile.c_str()));
        prefs->ReadAll();
        bool changed = false;
        for (const std::string& s : changes) {
            const size_t bar = s.find('|');
            const size_t equals = s.find('=', bar == std::string::npos ? 0 : bar);
            if (bar == std::string::npos || bar == 0 || equals == std::string::npos || equals == bar + 1) {
                prefs->Store().DropChanges();
                *error = "--set wants 'Section|Key=Value', not '" + s + "'";
                return nullptr;
            }
            if (prefs->Store().WriteString(s.substr(0, bar).c_str(), s.substr(bar + 1, equals - bar - 1).c_str(),
                                           s.substr(equals + 1).c_str()))
                changed = true;
            else if (refused)
                refused->push_back(s.substr(0, equals));
        }
        // The cached values follow the changes.
        if (changed)
            prefs->ReadAll();
        return prefs;
    }

private:
    QCommandLineOption m_home;
    QCommandLineOption m_global;
    QCommandLineOption m_fixed;
    QCommandLineOption m_set;
};
