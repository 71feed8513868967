// tests/net/NetFixture.h
// Test fixture of the URL tests: a private home folder, real preferences, viewers and registry.
#pragma once

#include "core/Prefs.h"
#include "core/ViewerList.h"
#include "url/UrlRegistry.h"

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

// HOME points at a temporary folder and the proxy variables are cleared while the
// preferences are made; both are restored afterwards. The registry is the program's.
class NetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* name : {"HOME", "http_proxy", "https_proxy", "ftp_proxy", "gopher_proxy", "wais_proxy"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", HomePath().c_str(), 1);
        StartPrefs();
        viewers.AddDefaultViewers();
        registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    }

    void TearDown() override
    {
        registry.reset();
        prefs.reset();
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    std::string HomePath() const { return QFile::encodeName(home.path()).toStdString(); }

    // Preferences over a user file in the home folder, optionally with its text.
    void StartPrefs(const char* userText = nullptr)
    {
        const std::string user = HomePath() + "/tirel.ini";
        if (userText) {
            QFile file(QString::fromStdString(user));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(userText);
        }
        const std::string none = HomePath() + "/none";
        prefs.reset();
        prefs = std::make_unique<Prefs>(user.c_str(), none.c_str(), none.c_str());
        prefs->ReadAll();
    }

    QTemporaryDir home;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::unique_ptr<Prefs> prefs;
    ViewerList viewers;
    std::unique_ptr<UrlRegistry> registry;
};

} // namespace tirel::test
