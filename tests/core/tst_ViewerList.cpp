// tests/core/tst_ViewerList.cpp
// Content types by code and MIME name, the default viewers, the viewer decision and plug-ins.
#include "core/viewers/ContentType.h"
#include "core/prefs/CoreSettings.h"
#include "core/viewers/PluginEntry.h"
#include "core/viewers/SharedLibraryLoader.h"
#include "core/viewers/ViewerList.h"

#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Runs the content type tables and the viewer list through lookups, edits, the choice of a viewer
// for a response, and plug-in registration. The list tests share a fixture that installs settings
// and then fills the list with the default viewers, so every test starts from the same 69 and may
// change them. The trust flag and the plug-in path reach the list through the installed settings,
// not as arguments. Plug-ins come in by direct calls or by a scan through a loader, and end up as
// candidates on the viewer of their type.
struct CodeCase {
    int code;
    const char* mime;  // null for none
};

TEST(ContentType, MimeTypeByCode)
{
    // Codes without a name give null, not a fallback name: 14 lies between known codes and -1 lies
    // below them.
    constexpr CodeCase cases[] = {
        {ContentHtml, "text/html"},
        {ContentText, "text/plain"},
        {ContentPng, "image/png"},
        {ContentJpeg, "image/jpeg"},
        {ContentMultipart, "multipart/x-mixed-replace"},
        {ContentCss, "text/css"},
        {ContentJavaScript, "application/x-javascript"},
        {ContentNoViewer, nullptr},
        {ContentUnknown, nullptr},
        {14, nullptr},
        {-1, nullptr},
    };
    for (const CodeCase& c : cases) {
        const char* mime = MimeTypeFromContentType(c.code);
        if (c.mime)
            EXPECT_STREQ(mime, c.mime) << c.code;
        else
            EXPECT_EQ(mime, nullptr) << c.code;
    }
}

TEST(ContentType, CodeByMimeName)
{
    // 30 is the answer for a null or unlisted name. "application/pdf" gets it too although it has
    // a default viewer, so 30 does not mean that the viewer list lacks the type.
    const std::pair<const char*, int> cases[] = {
        {"text/html", 0},        {"TEXT/HTML", 0},
        {"image/x-png", 27},     {"text/vnd.wap.wml", 2},
        {"text/plain", 5},  // the first row wins over the second "text/plain"
        {"application/pdf", 30}, {"application/x-unknown", 30},
        {nullptr, 30},
    };
    for (const auto& [mime, code] : cases)
        EXPECT_EQ(ContentTypeFromMimeType(mime), code) << (mime ? mime : "(null)");
    // The 69 viewers and the first free id 69 expected further down follow from this number, so a
    // new default row changes them as well.
    EXPECT_EQ(kDefaultViewerCount, 70);
    EXPECT_EQ(ViewerList::IsDefaultType("Image/GIF"), 1);
    EXPECT_EQ(ViewerList::IsDefaultType("image/webp"), 0);
    EXPECT_EQ(ViewerList::IsDefaultType(""), 0);
}

class ViewerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings object is installed by address, so a test can change its fields later and
        // the list sees the new values without another Install.
        CoreSettings::Install(&settings);
        viewers.Init();
    }
    // Takes the global pointer back before the settings member it refers to is destroyed with the
    // fixture.
    void TearDown() override { CoreSettings::Install(nullptr); }

    struct Settings : CoreSettings {
        bool trust = false;
        std::string plugins;
        bool trustServerTypes() const override { return trust; }
        std::string pluginPath() const override { return plugins; }
    } settings;
    ViewerList viewers;
};

TEST_F(ViewerListTest, DefaultViewersOnePerType)
{
    // 70 rows, "text/plain" twice.
    EXPECT_EQ(viewers.Count(), 69);
    // Types are found without regard to case.
    const Viewer* html = viewers.FindByType("Text/Html");
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->action(), ActionShow);
    EXPECT_EQ(html->contentType(), ContentHtml);
    EXPECT_STREQ(html->extensions(), "htm,html");
    EXPECT_EQ(viewers.GetIdByType("text/html"), html->id());
    EXPECT_EQ(viewers.GetIdByType("image/webp"), ViewerList::kNoSuchType);
    EXPECT_EQ(viewers.GetActionByType("application/pdf"), ActionAsk);
    // A listed type that needs a decision answers ActionAsk, an unlisted one ActionNoViewer, so
    // callers can tell the two apart.
    EXPECT_EQ(viewers.GetActionByType("image/webp"), ActionNoViewer);
    EXPECT_EQ(viewers.FindByType("text/plain")->contentType(), ContentText);
    // Ids are unique and follow the order of creation.
    int expected = 0;
    for (Viewer* v = viewers.FirstViewer(); v; v = v->Next())
        EXPECT_EQ(v->id(), expected++);
}

TEST_F(ViewerListTest, AddAndChangeViewers)
{
    // A type already in the list is refused even in another case: kTypeExists comes back in place
    // of an id and the count stays the same.
    EXPECT_EQ(viewers.AddViewer(3, "TEXT/HTML", "x", "", nullptr, nullptr, nullptr), ViewerList::kTypeExists);
    EXPECT_EQ(viewers.Count(), 69);
    const int id =
        viewers.AddViewer(3, "  application/x-thing ", "  viewer --open ", "thg, thing", nullptr, nullptr, nullptr);
    // The default viewers hold the ids 0 to 68, so the first added one gets 69.
    EXPECT_EQ(id, 69);
    EXPECT_STREQ(viewers.GetTypeById(id), "application/x-thing");  // stored trimmed
    EXPECT_STREQ(viewers.GetApplicationByType("application/x-thing"), "viewer --open");
    EXPECT_EQ(viewers.FindById(id)->contentType(), ContentNoViewer);
    viewers.SetApplicationById(id, "other");
    viewers.SetExtensionsById(id, "oth");
    viewers.SetActionById(id, ActionSave);
    viewers.SetPluginById(id, "/p/lib.so", "Lib", "third");
    EXPECT_STREQ(viewers.GetApplicationById(id), "other");
    EXPECT_STREQ(viewers.GetExtensionsById(id), "oth");
    EXPECT_EQ(viewers.GetActionById(id), ActionSave);
    EXPECT_STREQ(viewers.GetPluginById(id), "/p/lib.so");
    EXPECT_STREQ(viewers.GetPluginByType("application/x-thing"), "/p/lib.so");
    EXPECT_STREQ(viewers.FindById(id)->GetPluginName(), "Lib");
    // No viewer has this id. The setter has to ignore it, and the test only needs to survive the
    // call.
    viewers.SetApplicationById(999, "ignored");

    // A copy is independent of the original.
    ViewerList copy(viewers);
    EXPECT_EQ(copy.Count(), viewers.Count());
    // Changing the copy would show up in the original if the two lists shared their viewers or
    // texts.
    copy.SetApplicationById(id, "changed");
    EXPECT_STREQ(viewers.GetApplicationById(id), "other");
    // The copy also continues the id sequence: 69 is taken by the copied viewer, so the next one
    // is 70. Null is accepted for each of the optional texts.
    EXPECT_EQ(copy.AddViewer(0, "a/b", nullptr, nullptr, nullptr, nullptr, nullptr), 70);

    viewers.RemoveViewer(id);
    EXPECT_EQ(viewers.FindById(id), nullptr);
    // After removal the id is simply unknown, and the getters answer with ActionNoViewer or null
    // instead of failing.
    EXPECT_EQ(viewers.GetActionById(id), ActionNoViewer);
    EXPECT_EQ(viewers.GetApplicationById(id), nullptr);
}

struct ExtensionCase {
    const char* extension;
    const char* type;  // of the viewer found; null for none
};

TEST_F(ViewerListTest, ViewerByExtension)
{
    // An extension has to equal a whole entry of a viewer's comma-separated list, ignoring case.
    // "id" is part of "mid" and "tm" is part of "htm", yet neither finds a viewer. An empty
    // extension matches nothing, and "*" is an entry like the others, not a pattern.
    constexpr ExtensionCase cases[] = {
        {"mid", "audio/midi"},
        {"MIDI", "audio/midi"},
        {"id", nullptr},
        {"jpg", "image/jpeg"},
        {"jpe", "image/jpeg"},
        {"htm", "text/html"},
        {"html", "text/html"},
        {"tm", nullptr},
        {"mime", "application/mime"},
        {"ca", "application/x-x509-ca-cert"},
        {"", nullptr},
        {"doc", "application/msword"},  // the first viewer in list order
        {"*", "*"},
    };
    for (const ExtensionCase& c : cases) {
        const int id = viewers.GetIdByExtension(c.extension);
        if (c.type)
            EXPECT_STREQ(viewers.GetTypeById(id), c.type) << c.extension;
        else
            EXPECT_EQ(id, ViewerList::kNoSuchExtension) << c.extension;
    }
}

// One response as GetViewer sees it, with the action and handler expected. The trust flag is not
// part of the query: the test copies it into the settings, where the list reads it.
struct DecisionCase {
    const char* what;
    int contentType;
    const char* mime;
    const char* name;
    bool hasData;
    bool trust;
    int action;
    const char* handler;
};

TEST_F(ViewerListTest, ViewerDecision)
{
    // Each viewer that can win gets its own application name, so the returned handler tells which
    // one was chosen. The octet-stream viewer keeps its default action, ActionAsk.
    viewers.SetActionById(viewers.GetIdByType("application/pdf"), ActionApplication);
    viewers.SetApplicationById(viewers.GetIdByType("application/pdf"), "pdfview");
    viewers.SetApplicationById(viewers.GetIdByType("application/octet-stream"), "hexview");
    viewers.SetActionById(viewers.GetIdByType("..."), ActionSave);
    viewers.SetApplicationById(viewers.GetIdByType("..."), "catchall");
    // The dot in the query string is deliberate: the extension has to come from the part before
    // '?', or "2" would be looked up instead of "pdf".
    const char* const kPdf = "http://host/report.pdf?x=1.2";
    // The rows follow the order of the decision. ContentText settles it at once, even against a
    // PDF name. A specific MIME name such as text/html beats the extension, but octet-stream and
    // text/plain give way to it unless server types are trusted: report.pdf sent as octet-stream
    // goes to "pdfview" without trust and to "hexview" with it. If neither type nor extension
    // finds a viewer, a response without data is shown and one with data goes to the "..." viewer.
    const DecisionCase cases[] = {
        {"plain text is shown", ContentText, "application/pdf", kPdf, true, false, ActionShow, nullptr},
        {"type gives the viewer", ContentUnknown, "text/html", "http://h/a.pdf", true, false, ActionShow, nullptr},
        {"server type without name", ContentUnknown, "application/octet-stream", nullptr, true, false, ActionAsk,
         "hexview"},
        {"octet-stream typed by extension", ContentUnknown, "application/octet-stream", kPdf, true, false,
         ActionApplication, "pdfview"},
        {"trusted server type", ContentUnknown, "application/octet-stream", kPdf, true, true, ActionAsk, "hexview"},
        {"text/plain response typed by extension", ContentUnknown, "text/plain", kPdf, true, false, ActionApplication,
         "pdfview"},
        {"code gives the type", ContentPng, nullptr, "http://h/x", true, false, ActionShow, nullptr},
        {"unknown type, extension", ContentUnknown, "application/x-unknown", "http://h/a.PDF#p2", true, false,
         ActionApplication, "pdfview"},
        {"unknown type without data is shown", ContentUnknown, "application/x-unknown", "http://h/x", false, false,
         ActionShow, nullptr},
        {"unknown data goes to the catch-all viewer", ContentUnknown, "application/x-unknown", "http://h/x.qqq", true,
         false, ActionSave, "catchall"},
        {"no type, no name", ContentUnknown, nullptr, nullptr, true, false, ActionSave, "catchall"},
    };
    for (const DecisionCase& c : cases) {
        settings.trust = c.trust;
        ViewerQuery query;
        query.contentType = c.contentType;
        query.mimeType = c.mime;
        query.name = c.name;
        query.hasData = c.hasData;
        // Starts from an odd value for every row, so an action that GetViewer left unwritten does
        // not pass as the right answer.
        int action = -100;
        const char* handler = viewers.GetViewer(query, &action);
        EXPECT_EQ(action, c.action) << c.what;
        if (c.handler)
            EXPECT_STREQ(handler, c.handler) << c.what;
        else
            EXPECT_EQ(handler, nullptr) << c.what;
    }
}

TEST_F(ViewerListTest, PluginActionFollowsTheCandidates)
{
    const int id = viewers.AddViewer(ActionPlugin, "video/x-a", nullptr, "xa", "/gone.so", "Gone", nullptr);
    // A plug-in file set on the viewer is not enough to keep ActionPlugin: "/gone.so" was never
    // added as a candidate, so the action falls back.
    viewers.UpdatePluginActions(false);
    EXPECT_EQ(viewers.GetActionById(id), ActionAsk);  // no candidates: back to asking

    viewers.AddPluginRefById(id, "/p/one.so", "One", "t1");
    viewers.AddPluginRefById(id, "/p/two.so", "Two", "t2");
    EXPECT_STREQ(viewers.FindPluginRefById(id, "Two")->GetFirstText(), "/p/two.so");
    // Candidate names are matched with case, unlike the file paths compared below.
    EXPECT_EQ(viewers.FindPluginRefById(id, "two"), nullptr);
    std::vector<std::string> asked;
    // Makes a callback that notes the type it is asked about and gives a fixed answer. ok is
    // captured by value because the parameter is gone once this lambda returns, while asked
    // outlives each callback.
    auto answer = [&](bool ok) {
        return [&asked, ok](const char* type) {
            asked.push_back(type);
            return ok;
        };
    };
    // "/gone.so" is not among the candidates, so the first one replaces it. The negative answer
    // then keeps the action at ActionAsk, although a plug-in is now chosen.
    viewers.UpdatePluginActions(true, answer(false));
    EXPECT_STREQ(viewers.GetPluginById(id), "/p/one.so");  // the first candidate is chosen
    EXPECT_EQ(viewers.GetActionById(id), ActionAsk);
    // The question is about the type, so two candidates still lead to one call.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "video/x-a"), 1);

    viewers.SetPluginById(id, "/P/TWO.SO", "Two", nullptr);  // still a candidate (ignoring case)
    viewers.UpdatePluginActions(true, answer(true));
    // The path keeps the spelling it was set with and is not replaced by that of the matching
    // candidate.
    EXPECT_STREQ(viewers.GetPluginById(id), "/P/TWO.SO");
    EXPECT_EQ(viewers.GetActionById(id), ActionPlugin);
    ViewerQuery query;
    query.mimeType = "video/x-a";
    int action = 0;
    // With ActionPlugin the handler returned is the plug-in file, not an application.
    EXPECT_STREQ(viewers.GetViewer(query, &action), "/P/TWO.SO");
    EXPECT_EQ(action, ActionPlugin);

    viewers.ClearPluginRefs();
    EXPECT_EQ(viewers.FindById(id)->GetPluginRefList(), nullptr);
}

TEST_F(ViewerListTest, AddPluginWalksTypesExtensionsAndNamesInStep)
{
    // The three lists are split at '|' and read by position. The first type gets "one" and
    // "First", text/html gets "htm" and "Second", and the third type finds an empty extension and
    // no name left.
    viewers.AddPlugin("Fixture types", "video/x-one|text/html|video/x-two", "one|htm|", "First|Second", "A plug-in",
                      "/p/lib.so");
    const char *path, *types, *description;
    ASSERT_EQ(viewers.GetPluginEntry(0, &path, &types, &description), 1);
    EXPECT_STREQ(path, "/p/lib.so");
    EXPECT_STREQ(types, "Fixture types");
    EXPECT_STREQ(description, "A plug-in");
    EXPECT_EQ(viewers.GetPluginEntry(1, &path, &types, &description), 0);
    // An index past the end also clears the outputs, so the path from the call before does not
    // linger.
    EXPECT_EQ(path, nullptr);

    const Viewer* one = viewers.FindByType("video/x-one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->action(), ActionPlugin);
    EXPECT_STREQ(one->extensions(), "one");
    EXPECT_STREQ(one->pluginFile(), "/p/lib.so");
    ASSERT_NE(one->GetPluginRefList(), nullptr);
    EXPECT_STREQ(one->GetPluginRefList()->GetThirdText(), "First");
    // An existing viewer gets a candidate but keeps its action.
    const Viewer* html = viewers.FindByType("text/html");
    EXPECT_EQ(html->action(), ActionShow);
    ASSERT_NE(html->GetPluginRefList(), nullptr);
    EXPECT_STREQ(html->GetPluginRefList()->GetThirdText(), "Second");
    const Viewer* two = viewers.FindByType("video/x-two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->GetPluginRefList()->GetThirdText(), nullptr);  // the names ran out
}

TEST_F(ViewerListTest, ScanFindsTheFixturePlugin)
{
    // Directories are separated by ';' and the white space around them is dropped. One that does
    // not exist is passed over, so the scan still reaches the second.
    settings.plugins = std::string("/nonexistent;\t") + TIREL_FIXTURE_PLUGIN_DIR + "\n";
    viewers.ScanPlugins(SharedLibraryLoader::System());
    const char *path, *types, *description;
    ASSERT_EQ(viewers.GetPluginEntry(0, &path, &types, &description), 1);
    EXPECT_EQ(std::string(path), std::string(TIREL_FIXTURE_PLUGIN_DIR) + "/libtirel_fixture_plugin.so");
    EXPECT_STREQ(description, "Shows fixture data");  // trimmed
    EXPECT_STREQ(types, "Fixture data");
    // One entry per well-formed part; the unrelated library adds nothing.
    int entries = 0;
    for (PluginEntry* e = viewers.FirstPluginEntry(); e; e = e->Next())
        ++entries;
    EXPECT_EQ(entries, 3);

    const Viewer* fixture = viewers.FindByType("application/x-tirel-fixture");
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->action(), ActionPlugin);
    EXPECT_STREQ(fixture->extensions(), "tfx,tfy");
    EXPECT_STREQ(fixture->pluginFile(), path);
    EXPECT_STREQ(fixture->GetPluginName(), "Fixture data");
    // Extensions from a plug-in are searched like those of the default viewers, here by the second
    // entry of "tfx,tfy".
    EXPECT_EQ(viewers.GetIdByExtension("tfy"), fixture->id());
    const Viewer* video = viewers.FindByType("video/x-fixture");
    ASSERT_NE(video, nullptr);
    // The empty list is stored as null, not as an empty string, so code reading it has to check
    // first.
    EXPECT_EQ(video->extensions(), nullptr);  // an empty extension list
    EXPECT_EQ(viewers.FindByType("broken-part-without-colons"), nullptr);
    // The scan treats an existing viewer as AddPlugin does: it gains a candidate but goes on
    // showing the type itself.
    const Viewer* text = viewers.FindByType("text/plain");
    EXPECT_EQ(text->action(), ActionShow);
    ASSERT_NE(text->GetPluginRefList(), nullptr);
    EXPECT_STREQ(text->GetPluginRefList()->GetThirdText(), "Duh");

    // A rescan replaces the plug-in entries.
    viewers.ScanPlugins(SharedLibraryLoader::System());
    entries = 0;
    for (PluginEntry* e = viewers.FirstPluginEntry(); e; e = e->Next())
        ++entries;
    // Entries added to the old ones instead of replacing them would make six here.
    EXPECT_EQ(entries, 3);
}

// A loader that opens nothing: the scan lists nothing and survives.
struct RefusingLoader : SharedLibraryLoader {
    int opened = 0;
    // Null means the library could not be opened; the scan then has to go on with the next file.
    void* Open(const char*) override
    {
        ++opened;
        return nullptr;
    }
    void* Symbol(void*, const char*) override { return nullptr; }
    void Close(void*) override {}
    std::string LastError() override { return "refused"; }
};

TEST_F(ViewerListTest, ScanWithoutLoadableLibraries)
{
    settings.plugins = TIREL_FIXTURE_PLUGIN_DIR;
    RefusingLoader loader;
    viewers.ScanPlugins(loader);
    // A refusal does not end the scan. The fixture directory holds the plug-in and an unrelated
    // library, and both are attempted.
    EXPECT_EQ(loader.opened, 2);  // both "*.so" files were tried
    EXPECT_EQ(viewers.FirstPluginEntry(), nullptr);
    // Viewers are added only for types a library reports, so the defaults are all that is left.
    EXPECT_EQ(viewers.Count(), 69);
}

}  // namespace
