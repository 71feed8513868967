// tests/ssl/StoreFixture.h
// A security store in a scratch home folder, with scripted password answers and a settable clock.
#pragma once

#include "core/prefs/Prefs.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityClock.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/seams/PasswordPrompt.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/SSLByteVector.h"
#include "tests/ssl/SslPeers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ssltest {

// Answers prompts in order and records the text ids asked; without answers left it cancels.
class ScriptedPasswords : public PasswordPrompt {
public:
    bool AskPassword(int textId, const char*, SSLByteVector& out) override
    {
        // The id is recorded before the answers are looked at, so a cancelled prompt shows up in
        // the list too.
        asked.push_back(textId);
        if (answers.empty())
            return false;
        out.AssignString(answers.front().c_str());
        answers.pop_front();
        return true;
    }
    std::deque<std::string> answers;
    std::vector<int> asked;
};

// HOME points into the scratch folder while a test runs, so paths built from it stay off the
// user's own store. Tests queue answers in passwords, place or read files under .tirel, and call
// Load for a manager of their own.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitSSLGlobals());
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may not outlive the change.
        m_oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        ::setenv("HOME", m_home.Path("").c_str(), 1);
        MakePrefs();
        PasswordPrompt::Install(&passwords);
        SecurityClock::Set(1000000000);
    }
    void TearDown() override
    {
        // The manager goes first, while the preferences, the prompt and the globals it was made
        // with are still in place. The globals, made first in SetUp, go last.
        DestroySecurityManager();
        RandomPool::CloseRandomPool();
        PasswordPrompt::Install(nullptr);
        // The pointer is withdrawn before prefs.reset() destroys the object behind it. MakePrefs
        // keeps the same order.
        SecurityPreferences::Set(nullptr);
        SecurityClock::Set(0);
        prefs.reset();
        ::setenv("HOME", m_oldHome.c_str(), 1);
        DestroySSLGlobals();
    }
    // A test can call this again to drop the settings in memory and read the ini file afresh.
    void MakePrefs()
    {
        SecurityPreferences::Set(nullptr);
        prefs.reset();
        const std::string user = m_home.Path(".tirel/tirel.ini");
        prefs = std::make_unique<Prefs>(user.c_str(), nullptr, nullptr);
        prefs->ReadAll();
        SecurityPreferences::Set(prefs.get());
    }
    std::string StorePath(const std::string& name) const { return m_home.Path(".tirel/" + name); }
    Bytes StoreFile(const std::string& name) const { return ReadAll(StorePath(name)); }
    void WriteStoreFile(const std::string& name, const Bytes& bytes)
    {
        // An output stream does not create folders, so .tirel is made here for a test that writes
        // a file before anything else has made it.
        const int made = std::system(("mkdir -p '" + m_home.Path(".tirel") + "'").c_str());
        ASSERT_EQ(made, 0);
        m_home.Write(".tirel/" + name, bytes);
    }
    // A manager loaded from the files, as a fresh run of the program makes one.
    std::unique_ptr<SecurityManager, void (*)(SecurityManager*)> Load(int files = SecurityManager::BothFiles)
    {
        auto* manager = new SecurityManager(false);
        manager->LoadStore(files);
        // The deleter calls Release instead of deleting the manager, so the pointer gives up its
        // reference when the test lets go of it.
        return {manager, [](SecurityManager* m) { m->Release(); }};
    }

    ScratchFolder m_home;
    std::string m_oldHome;
    std::unique_ptr<Prefs> prefs;
    ScriptedPasswords passwords;
};

}  // namespace ssltest
