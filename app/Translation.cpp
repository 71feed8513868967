// app/Translation.cpp
// Finds and installs the translation of the user interface that LANG names.
#include "app/Translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <cstdio>

#include <sys/stat.h>

namespace {

bool IsFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts; a folder or a missing path
    // does not.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string Translation::Find(const std::string& configFolder, const char* lang, const std::string& systemFolder)
{
    if (!lang || !*lang)
        return {};
    const std::string name = std::string(lang) + ".qm";
    const std::string user = configFolder + "/locale/" + name;
    if (IsFile(user))
        return user;
    // The folder is joined without a separator, so it must end in a slash, as kSystemFolder does:
    // "de" gives /usr/share/tirel/locale/de.qm.
    const std::string system = systemFolder + name;
    return IsFile(system) ? system : std::string();
}

QTranslator* Translation::Install(const std::string& path)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Installing is tried only after a successful load. Either failure deletes the translator
    // here, which also takes it off its parent.
    if (!translator->load(QFile::decodeName(path.c_str())) || !QCoreApplication::installTranslator(translator)) {
        std::fprintf(stderr, "tirel: cannot load the translation %s\n", path.c_str());
        delete translator;
        return nullptr;
    }
    return translator;
}
