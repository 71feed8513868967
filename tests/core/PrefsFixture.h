// tests/core/PrefsFixture.h
// Test fixture for the preferences object: a private home folder and a clean proxy environment.
#pragma once

#include "core/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tirel::test {

// HOME points at a temporary folder that holds the user file; the proxy
// variables of the machine are cleared. Both are restored afterwards.
class PrefsFixture : public ::testing::Test {
protected:
    static inline const QString DataDir = QStringLiteral(TIREL_TEST_DATA "/prefs/");

    static std::string Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

    static std::string ReadText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* name : {"HOME", "http_proxy", "https_proxy", "ftp_proxy", "gopher_proxy", "wais_proxy"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", Path(home.path()).c_str(), 1);
        userPath = Path(home.filePath("tirel.ini"));
    }

    void TearDown() override
    {
        prefs.reset();
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    void SetEnvironment(const char* name, const char* value) { ::setenv(name, value, 1); }

    // Makes the preferences over the user file in the home folder, a global
    // file from the test data and a fixed file in the home folder, then reads
    // every key.
    Prefs& Start(const char* globalData = nullptr, const char* fixedName = nullptr)
    {
        std::string globalPath = Path(globalData ? DataDir + globalData : home.filePath("no-global"));
        std::string fixedPath = Path(home.filePath(fixedName ? fixedName : "no-fixed"));
        prefs.reset();
        prefs = std::make_unique<Prefs>(userPath.c_str(), globalPath.c_str(), fixedPath.c_str());
        prefs->ReadAll();
        return *prefs;
    }

    void WriteHomeFile(const QString& name, const char* text)
    {
        QFile file(home.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::string UserFileText() const { return ReadText(QString::fromStdString(userPath)); }
    std::string HomePath(const char* name = nullptr) const
    {
        return name ? Path(home.filePath(name)) : Path(home.path());
    }

    QTemporaryDir home;
    std::string userPath;
    std::unique_ptr<Prefs> prefs;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace tirel::test
