// tests/core/tst_DesktopLibrary.cpp
// The desktop-library loader over a fixture library below a test prefix, and over a fake loader.
#include "core/viewers/DesktopLibrary.h"
#include "core/viewers/SharedLibraryLoader.h"

#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// The calls the fixture library noted, read through a second reference to the same library.
std::string FixtureLog(const std::string& path)
{
    // RTLD_NOLOAD returns a handle only if the library is already in the process and never loads
    // it, so null here means that it has been unloaded. A handle that is returned counts as a
    // further reference, which must be closed again or Unload could not remove the library.
    void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return "<not loaded>";
    // The text lies in the library's own memory, so it is copied before the reference is given up.
    const std::string log = static_cast<const char*>(::dlsym(handle, "tirel_fixture_log"));
    ::dlclose(handle);
    return log;
}

TEST(DesktopLibrary, LoadsTheLibraryBelowThePrefixAndCallsItsEntries)
{
    DesktopLibrary library(SharedLibraryLoader::System(), TIREL_FIXTURE_PREFIX);
    const std::string path = library.libraryPath();
    EXPECT_EQ(path, std::string(TIREL_FIXTURE_PREFIX) + "/lib/tirel/linux/kdeapp/libkdeapp.so");
    char arg0[] = "tirel";
    char* argv[] = {arg0, nullptr};
    EXPECT_EQ(library.Load(0, 1, argv), 1);
    EXPECT_TRUE(library.isLoaded());
    EXPECT_EQ(FixtureLog(path), "init 1 tirel;create app;");
    // The second call returns 0 although the library stays loaded, so 0 from Load does not by
    // itself mean that nothing is loaded.
    EXPECT_EQ(library.Load(0, 1, argv), 0);  // loaded already
    library.Unload();
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(FixtureLog(path), "<not loaded>");
}

// The entries were found and the initialiser ran, but its answer 0 stops the sequence before the
// application object is made. The library is still loaded afterwards, as the readable log shows,
// so it needs an Unload.
TEST(DesktopLibrary, ZeroFromInitializeCreatesNoApplicationObject)
{
    setenv("TIREL_FIXTURE_INIT_ANSWER", "0", 1);
    // The trailing slash covers a prefix written that way; the path must still lead to the same
    // library.
    DesktopLibrary library(SharedLibraryLoader::System(), std::string(TIREL_FIXTURE_PREFIX) + "/");
    EXPECT_EQ(library.Load(0, 0, nullptr), 0);
    EXPECT_EQ(FixtureLog(library.libraryPath()), "init 0 -;");
    library.Unload();
    unsetenv("TIREL_FIXTURE_INIT_ANSWER");
}

TEST(DesktopLibrary, OnlyAnAbsolutePrefixIsUsed)
{
    // The last prefix starts with a slash but contains "..", and it is refused too. A refused
    // prefix leaves the path empty, and Load then returns 0.
    for (const char* prefix : {"", "usr", "./prefix", "/usr/../tmp"}) {
        DesktopLibrary library(SharedLibraryLoader::System(), prefix);
        EXPECT_EQ(library.libraryPath(), "") << prefix;
        EXPECT_EQ(library.Load(0, 0, nullptr), 0) << prefix;
    }
    EXPECT_EQ(DesktopLibrary::Instance().libraryPath(), "/usr/lib/tirel/linux/kdeapp/libkdeapp.so");
}

// A loader whose library holds the entries it is told to hold.
class FakeLoader : public SharedLibraryLoader {
public:
    std::set<std::string> symbols;
    bool opens = true;
    std::vector<std::string> calls;

    // The handle is the loader's own address. It only has to be non-null, since Symbol and Close
    // ignore it.
    void* Open(const char* path) override
    {
        calls.push_back(std::string("open ") + path);
        return opens ? this : nullptr;
    }
    void* Symbol(void*, const char* name) override
    {
        calls.push_back(std::string("sym ") + name);
        if (!symbols.count(name))
            return nullptr;
        // One function stands in for every entry, whatever its name. The table below never gets as
        // far as calling it, because each case lacks at least one entry.
        return reinterpret_cast<void*>(&Entry);
    }
    void Close(void*) override { calls.push_back("close"); }
    std::string LastError() override { return "fake error"; }

    static unsigned char Entry(int, char**) { return 7; }
};

// The entries are looked up in a fixed order, and the first one missing ends the search and closes
// the library. If the open itself fails there is no handle, so no close may follow. The call lists
// are compared whole, so a changed order or an extra call fails the test.
TEST(DesktopLibrary, MissingLibraryOrEntriesCloseIt)
{
    struct Case {
        bool opens;
        std::set<std::string> symbols;
        std::vector<std::string> calls;
    };
    const std::string open = "open /opt/t/lib/tirel/linux/kdeapp/libkdeapp.so";
    const Case cases[] = {
        {false, {}, {open}},
        {true, {}, {open, "sym initializeApplication", "close"}},
        {true, {"initializeApplication"}, {open, "sym initializeApplication", "sym insertAboutItems", "close"}},
        {true,
         {"initializeApplication", "insertAboutItems"},
         {open, "sym initializeApplication", "sym insertAboutItems", "sym createAppObject", "close"}},
    };
    for (const Case& c : cases) {
        // Declared before the library object, the loader is destroyed after it and is still there
        // for any call made during its destruction.
        FakeLoader loader;
        loader.opens = c.opens;
        loader.symbols = c.symbols;
        DesktopLibrary library(loader, "/opt/t");
        EXPECT_EQ(library.Load(0, 0, nullptr), 0);
        EXPECT_FALSE(library.isLoaded());
        EXPECT_EQ(loader.calls, c.calls);
    }
}

}  // namespace
