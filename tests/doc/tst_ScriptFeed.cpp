// tests/doc/tst_ScriptFeed.cpp
// Feeding HTML while inline scripts run and write: a scripted host, the pending-text buffers and bytes handed back.
#include "core/viewers/ContentType.h"
#include "doc/attr/AttrValue.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/PendingChunk.h"
#include "doc/document/PendingData.h"
#include "doc/document/DocumentHost.h"
#include "doc/document/ScriptLanguage.h"
#include "doc/document/StyleTextBuffer.h"
#include "doc/dumps/TreeDump.h"
#include "tests/doc/DataCases.h"
#include "url/loading/ScriptEnvironment.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class ScriptedHost;
// The host that documents made by the tests get (HostedDocument); null runs no scripts.
ScriptedHost* g_host = nullptr;

// A document and its script environment whose scripts are lists of slices: each slice
// writes its text, every slice but the last reports "not ended" and the last reports the
// script's result. A text without a script of that name does not compile.
class ScriptedHost : public DocumentHost, public ScriptEnvironment {
public:
    struct Script {
        std::vector<std::string> slices;
        int result = kEndedWithoutValue;
    };

    ScriptedHost() { g_host = this; }
    ~ScriptedHost() override { g_host = nullptr; }

    // Lines "NAME RESULT SLICE|SLICE|...".
    void AddScripts(const std::string& lines)
    {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            const size_t first = line.find(' ');
            const size_t second = line.find(' ', first + 1);
            Script script;
            script.result = std::stoi(line.substr(first + 1, second - first - 1));
            const std::string writes = second == std::string::npos ? "" : line.substr(second + 1);
            for (size_t at = 0;;) {
                const size_t bar = writes.find('|', at);
                script.slices.push_back(writes.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
                if (bar == std::string::npos)
                    break;
                at = bar + 1;
            }
            m_scripts[line.substr(0, first)] = script;
        }
    }
    void AddScript(const std::string& name, Script script) { m_scripts[name] = std::move(script); }

    ScriptEnvironment* GetScriptEnvironment() override { return this; }
    MessageHandler* GetMessageHandler() override { return nullptr; }
    bool LoadInline(const Url&, HtmlElement*, int) override { return false; }
    bool LoadInlineURL(const Url&) override { return false; }

    bool HasEngine() const override { return true; }
    ScriptProgram* Compile(const ScriptTextPiece* pieces, size_t count) override
    {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text.append(pieces[i].text, pieces[i].length);
        const auto found = m_scripts.find(text);
        if (found == m_scripts.end())
            return nullptr;
        m_running.push_back(std::make_unique<Running>(Running {found->second, 0, data}));
        ++compiled;
        return reinterpret_cast<ScriptProgram*>(m_running.back().get());
    }
    ScriptContext* CreateContext(int version) override
    {
        versions.push_back(version);
        ++started;
        return reinterpret_cast<ScriptContext*>(m_running.back().get());
    }
    void StartProgram(ScriptContext* context, ScriptProgram* program) override
    {
        EXPECT_EQ(static_cast<void*>(context), static_cast<void*>(program));
    }
    int RunSlice(ScriptContext* context, int steps, bool asText) override
    {
        EXPECT_EQ(steps, 10000);
        EXPECT_FALSE(asText);
        auto* running = reinterpret_cast<Running*>(context);
        ++slices;
        if (running->next >= running->script.slices.size())
            return kEndedWithoutValue;
        const std::string& write = running->script.slices[running->next++];
        running->data->AddWrittenText(write.c_str());
        return running->next == running->script.slices.size() ? running->script.result : kNotEnded;
    }
    bool GetResult(ScriptContext*, std::string&) override { return false; }
    void DeleteContext(ScriptContext*) override { ++deletedContexts; }
    void DeleteProgram(ScriptProgram*) override { ++deletedPrograms; }
    void DisableScripts() override {}

    LogicalDocumentData* data = nullptr;
    int compiled = 0;
    int started = 0;
    int slices = 0;
    int deletedContexts = 0;
    int deletedPrograms = 0;
    std::vector<int> versions;

private:
    struct Running {
        Script script;
        size_t next = 0;
        LogicalDocumentData* data = nullptr;
    };
    std::map<std::string, Script> m_scripts;
    std::vector<std::unique_ptr<Running>> m_running;
};

// A document fed by the current scripted host (none when there is none).
class HostedDocument : public LogicalDocument {
public:
    HostedDocument()
    {
        SetHost(g_host);
        if (g_host)
            g_host->data = GetData();
    }
};

class ScriptFeed : public testing::Test {
protected:
    Url Address()
    {
        Url url = m_registry.GetUrl("http://h/dir/page.html");
        url.GetRep()->SetContentType(ContentHtml);
        return url;
    }

    // Feeds the pieces as a document's reader does, offering unused bytes again, then keeps
    // asking until parsing is complete (scripts may still run after the last byte came).
    std::string Feed(const std::string& text, const std::vector<size_t>& pieces,
                     const ParseSettings* settings = nullptr)
    {
        const Url url = Address();
        HostedDocument document;
        if (settings)
            document.GetData()->settings = *settings;
        std::string waiting;
        auto offer = [&](bool more) {
            const size_t unused = document.LoadData(url, waiting.data(), waiting.size(), more, false);
            EXPECT_LE(unused, waiting.size());
            waiting.erase(0, waiting.size() - std::min(unused, waiting.size()));
        };
        size_t at = 0;
        for (size_t piece : pieces) {
            piece = std::min(piece, text.size() - at);
            waiting.append(text, at, piece);
            at += piece;
            offer(true);
        }
        waiting.append(text, at, std::string::npos);
        for (int round = 0; !document.IsParsed() && round < 100000; ++round)
            offer(false);
        EXPECT_TRUE(document.IsParsed());
        EXPECT_FALSE(document.IsLoading());
        return DumpTree(document.GetRoot());
    }

    std::string FeedWithoutScripts(const std::string& text)
    {
        ScriptedHost* host = g_host;
        g_host = nullptr;
        std::string dump = Feed(text, {});
        g_host = host;
        return dump;
    }

    // The page fed whole, in single bytes and in random pieces, against the typed-in page.
    void ExpectTyped(ScriptedHost& host, const std::string& page, const std::string& typed)
    {
        const std::string expected = FeedWithoutScripts(typed);
        EXPECT_EQ(Feed(page, {}), expected) << "whole";
        EXPECT_EQ(Feed(page, tirel::test::EvenPieces(page.size(), 1)), expected) << "1-byte pieces";
        for (unsigned seed = 1; seed <= 4; ++seed)
            EXPECT_EQ(Feed(page, tirel::test::RandomPieces(page.size(), seed, 12)), expected) << "seed " << seed;
        EXPECT_EQ(host.deletedContexts, host.started);
        EXPECT_EQ(host.deletedPrograms, host.started);
    }

    UrlRegistry m_registry;
};

class WrittenCase : public ScriptFeed, public testing::WithParamInterface<tirel::test::DataCase> {};

TEST_P(WrittenCase, ParsesAsThePageWithTheWrittenTextTypedIn)
{
    ScriptedHost host;
    host.AddScripts(GetParam().Block("scripts"));
    ExpectTyped(host, GetParam().input, GetParam().Block("typed"));
    if (GetParam().Block("name") != "unknown_script_does_not_run") {
        EXPECT_GT(host.started, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WrittenCase, testing::ValuesIn(tirel::test::ReadDataFolder(TIREL_TEST_DATA "/feed")),
                         [](const testing::TestParamInfo<tirel::test::DataCase>& info) {
                             return tirel::test::DataCaseName(info.param);
                         });

TEST_F(ScriptFeed, WritesLongerThanAChunkKeepEveryByte)
{
    ScriptedHost host;
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "<i>" + std::to_string(i % 10) + "</i>";
    // A tag that crosses the end of a chunk, and raw text that waits for its end tag over
    // more than a chunk.
    const std::string tag = many.substr(0, 30000) + "<a title=\"" + std::string(20000, 'z') + "\">t</a>";
    const std::string area = "<textarea>" + std::string(40000, 'q') + "</textarea>";
    host.AddScript("many", {{many.substr(0, 100), many.substr(100)}, ScriptEnvironment::kEndedWithoutValue});
    host.AddScript("tag", {{tag}, ScriptEnvironment::kEndedWithoutValue});
    host.AddScript("area", {{area}, ScriptEnvironment::kEndedWithoutValue});
    ExpectTyped(host, "<p>a<script>many</script>b<script>tag</script>c<script>area</script>d",
                "<p>a<script>many</script>" + many + "b<script>tag</script>" + tag + "c<script>area</script>" + area +
                    "d");
    EXPECT_EQ(host.started, 3 * 6);
}

TEST_F(ScriptFeed, NetworkDataWaitsWhileTheScriptRuns)
{
    ScriptedHost host;
    host.AddScripts("one 1 ||<b>x</b>");
    const Url url = Address();
    HostedDocument document;
    const std::string head = "<p>a<script>one</script>";
    EXPECT_EQ(document.LoadData(url, head.data(), head.size(), true, false), 0u);
    ASSERT_EQ(host.started, 1);
    // Two slices write nothing: the new data is handed back whole each time.
    EXPECT_EQ(document.LoadData(url, "c</p>", 5, true, false), 5u);
    EXPECT_EQ(document.LoadData(url, "c</p>", 5, true, false), 5u);
    EXPECT_EQ(DumpTree(document.GetRoot()).find("#text \"c\""), std::string::npos);
    // The last slice writes and ends: the written text comes first.
    for (int round = 0; round < 10 && !document.IsParsed(); ++round)
        document.LoadData(url, "c</p>", 5, false, false);
    const std::string dump = DumpTree(document.GetRoot());
    EXPECT_LT(dump.find("      B\n        #text \"x\""), dump.find("#text \"c\"")) << dump;
}

TEST_F(ScriptFeed, ParsePendingGoesOnWithoutNetworkData)
{
    ScriptedHost host;
    host.AddScripts("one 1 <b>x|y</b>");
    const Url url = Address();
    HostedDocument document;
    const std::string head = "<p>a<script>one</script>";
    document.LoadData(url, head.data(), head.size(), true, false);
    LogicalDocumentData& d = *document.GetData();
    for (int round = 0; round < 10 && !d.runningScripts.empty(); ++round)
        EXPECT_EQ(d.ParsePending(), 0u);
    EXPECT_TRUE(d.runningScripts.empty());
    // What was written is parsed; a tag at the end of the written text waits for what comes.
    EXPECT_NE(DumpTree(document.GetRoot()).find("      B\n        #text \"xy\"\n"), std::string::npos);
    EXPECT_FALSE(document.IsParsed());
    EXPECT_EQ(document.LoadData(url, "c", 1, false, false), 0u);
    EXPECT_TRUE(document.IsParsed());
    EXPECT_EQ(DumpTree(document.GetRoot()), FeedWithoutScripts("<p>a<script>one</script><b>xy</b>c"));
}

TEST_F(ScriptFeed, AChunkEndingInsideATagHandsItsBytesBack)
{
    const Url url = Address();
    HostedDocument document;
    const std::string first = "<p>ab<b cla";
    const size_t unused = document.LoadData(url, first.data(), first.size(), true, false);
    ASSERT_GE(unused, 6u);
    EXPECT_EQ(first.substr(first.size() - unused).rfind("<b cla", 0), 0u) << unused;
    const std::string again = first.substr(first.size() - unused) + "ss=k>x</b>";
    EXPECT_EQ(document.LoadData(url, again.data(), again.size(), false, false), 0u);
    EXPECT_TRUE(document.IsParsed());
    EXPECT_EQ(DumpTree(document.GetRoot()), FeedWithoutScripts("<p>ab<b class=k>x</b>"));
}

TEST_F(ScriptFeed, ADocumentDroppedWhileItsScriptRunsDeletesTheScript)
{
    ScriptedHost host;
    host.AddScripts("one 1 a|b|c");
    {
        const Url url = Address();
        HostedDocument document;
        document.LoadData(url, "<script>one</script>", 20, true, false);
        ASSERT_EQ(document.GetData()->runningScripts.size(), 1u);
    }
    EXPECT_EQ(host.deletedContexts, 1);
    EXPECT_EQ(host.deletedPrograms, 1);
}

TEST(PendingData, KeepsTextOfAnySizeInFullChunks)
{
    std::string text;
    for (int i = 0; text.size() < 3 * PendingChunk::kCapacity + 100; ++i)
        text += std::to_string(i) + ',';
    PendingData pending;
    EXPECT_FALSE(pending.HasData());
    pending.Append(text.data(), 10);
    pending.Append(text.data() + 10, text.size() - 10);
    EXPECT_EQ(pending.GetLength(), text.size());
    EXPECT_EQ(pending.ChunkCount(), 4);
    size_t length = 0;
    const char* first = pending.GetFirst(length);
    EXPECT_EQ(length, PendingChunk::kCapacity);
    EXPECT_EQ(first[length], '\0');
    EXPECT_EQ(std::string(first, length), text.substr(0, length));

    // Consuming part of the first chunk pulls the following bytes forward.
    pending.Consume(5);
    first = pending.GetFirst(length);
    EXPECT_EQ(length, PendingChunk::kCapacity);
    EXPECT_EQ(std::string(first, length), text.substr(5, length));
    EXPECT_EQ(pending.GetLength(), text.size() - 5);

    // Whole chunks go first; what is left of the text stays in order.
    pending.Consume(PendingChunk::kCapacity + 7);
    first = pending.GetFirst(length);
    EXPECT_EQ(std::string(first, length), text.substr(PendingChunk::kCapacity + 12, length));

    std::string rest;
    while (pending.HasData()) {
        first = pending.GetFirst(length);
        rest.append(first, length);
        pending.Consume(length);
    }
    EXPECT_EQ(rest, text.substr(PendingChunk::kCapacity + 12));
    EXPECT_EQ(pending.ChunkCount(), 0);
}

TEST(PendingData, AppendFromAndDropBackKeepTheOrder)
{
    const std::string a(PendingChunk::kCapacity - 3, 'a');
    const std::string b = "bbbbbbb";
    PendingData lower;
    PendingData upper;
    upper.Append(a.data(), a.size());
    lower.Append(b.data(), b.size());
    upper.AppendFrom(lower);
    EXPECT_FALSE(lower.HasData());
    EXPECT_EQ(upper.GetLength(), a.size() + b.size());
    EXPECT_EQ(upper.ChunkCount(), 2);
    upper.DropBack(5);
    EXPECT_EQ(upper.GetLength(), a.size() + 2);
    EXPECT_EQ(upper.ChunkCount(), 1);
    size_t length = 0;
    EXPECT_EQ(std::string(upper.GetFirst(length)), a + "bb");
}

TEST_F(ScriptFeed, PopPendingMovesTheLowerTextAfterTheNewest)
{
    HostedDocument document;
    LogicalDocumentData& d = *document.GetData();
    d.AddWrittenText("lost");  // no buffer yet: nothing
    EXPECT_TRUE(d.pendingStack.Empty());
    d.PushPending();
    d.AddWrittenText("outer");
    d.PushPending();
    d.AddWrittenText("inner ");
    d.PopPending();
    ASSERT_EQ(d.pendingStack.Count(), 1);
    size_t length = 0;
    EXPECT_EQ(std::string(d.NewestPending()->GetFirst(length)), "inner outer");
    // An empty newest buffer is simply dropped.
    d.PushPending();
    d.PopPending();
    ASSERT_EQ(d.pendingStack.Count(), 1);
    EXPECT_EQ(std::string(d.NewestPending()->GetFirst(length)), "inner outer");
}

}  // namespace

namespace {

struct LanguageCase {
    const char* name;
    const char* language;  // null: no LANGUAGE
    int userAgentId;
    int version;  // -1: not run
};

class ScriptLanguages : public testing::TestWithParam<LanguageCase> {};

TEST_P(ScriptLanguages, DecideWhetherAndInWhichVersionAScriptRuns)
{
    EXPECT_EQ(ScriptLanguageVersion(GetParam().language, GetParam().userAgentId), GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptLanguages,
                         testing::Values(LanguageCase {"absent", nullptr, 0, 0},
                                         LanguageCase {"livescript_prefix", "LiveScript2", 0, 0},
                                         LanguageCase {"javascript", "JavaScript", 0, 0},
                                         LanguageCase {"ecmascript", "ECMAScript", 0, 6},
                                         LanguageCase {"javascript_1_0", "javascript1.0", 0, 0},
                                         LanguageCase {"javascript_1_1", "JavaScript1.1", 0, 1},
                                         LanguageCase {"javascript_1_2", "JavaScript1.2", 0, 2},
                                         LanguageCase {"javascript_1_3", "javascript 1.3", 0, 3},
                                         LanguageCase {"javascript_1_5_not_run", "javascript1.5", 0, -1},
                                         LanguageCase {"vbscript_not_run", "VBScript", 0, -1},
                                         LanguageCase {"jscript_only_as_identity_3", "JScript", 3, 0},
                                         LanguageCase {"jscript_not_run_otherwise", "JScript", 0, -1},
                                         LanguageCase {"empty_not_run", "", 0, -1}),
                         [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptFeed, ScriptsInOtherLanguagesOrWithScriptingOffNeverReachTheHost)
{
    ScriptedHost host;
    host.AddScript("w", {{"<b>x</b>"}, ScriptEnvironment::kEndedWithoutValue});
    auto feed = [&](const std::string& page, bool scripting, int userAgentId) {
        ParseSettings settings;
        settings.scripting = scripting;
        settings.userAgentId = userAgentId;
        return Feed(page, {}, &settings);
    };
    const std::string plain = FeedWithoutScripts("<p>a<script language=vbscript>w</script>c");
    EXPECT_EQ(feed("<p>a<script language=vbscript>w</script>c", true, 0), plain);
    EXPECT_EQ(feed("<p>a<script language=javascript1.5>w</script>c", true, 0),
              FeedWithoutScripts("<p>a<script language=javascript1.5>w</script>c"));
    EXPECT_EQ(feed("<p>a<script>w</script>c", false, 0), FeedWithoutScripts("<p>a<script>w</script>c"));
    EXPECT_EQ(host.compiled, 0);
    EXPECT_EQ(host.started, 0);
    EXPECT_EQ(feed("<p>a<script language=jscript>w</script>c", true, 3),
              FeedWithoutScripts("<p>a<script language=jscript>w</script><b>x</b>c"));
    EXPECT_EQ(host.started, 1);
}

}  // namespace
