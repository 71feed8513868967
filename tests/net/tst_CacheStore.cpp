// tests/net/tst_CacheStore.cpp
// Memory and file stores and their readers: where the bytes live, reading back from any point,
// finishing, releasing and saving, and the message ids of failed file calls.
#include "StoreFixture.h"

#include "core/messages/MessageHandler.h"
#include "url/stores/CacheFileStore.h"
#include "url/loading/CharsetConverterFactory.h"
#include "url/loading/InputConverter.h"
#include "url/stores/DocumentCacheFileStore.h"
#include "url/loading/FileErrorMessage.h"
#include "url/loading/LoadErrors.h"
#include "url/stores/LocalFileStore.h"
#include "url/stores/MemoryCacheStore.h"
#include "url/stores/OtherCacheFileStore.h"
#include "url/stores/SavedFileStore.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using tirel::test::StoreFixture;

// A reader that takes at most `limit` bytes per offer, as a converter that runs short does.
class SlowReader : public UrlDataReader {
public:
    SlowReader(UrlRecord* record, size_t limit) : UrlDataReader(record, nullptr), limit(limit) {}
    size_t ConvertData(const char* bytes, size_t length) override
    {
        return UrlDataReader::ConvertData(bytes, length < limit ? length : limit);
    }
    size_t limit;
};

class CacheStoreTest : public StoreFixture {
protected:
    std::string CachePath(const char* name) { return std::string(registry->GetCacheDirectory()) + name; }
    static bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }
    // Everything a new reader of the store reads.
    std::string ReadBack(CacheStore& store)
    {
        UrlDataReader reader(record, nullptr);
        store.AttachReader(&reader);
        return ReadAll(reader);
    }

    // Adds the bytes in pieces of the size.
    static void AddInPieces(CacheStore& store, const std::string& data, size_t piece)
    {
        for (size_t at = 0; at < data.size(); at += piece)
            store.AddData(data.data() + at, std::min(piece, data.size() - at));
    }
};

TEST_F(CacheStoreTest, TheBufferHoldsExactly16384BytesAndOneMoreMovesAllIntoThePool)
{
    const std::string data = Pattern(16385);
    MemoryCacheStore store(record);
    store.AddData(data.data(), 16000);
    store.AddData(data.data() + 16000, 384);
    EXPECT_EQ(store.GetSize(), 16384u);
    EXPECT_EQ(store.GetCacheUsage(0), 0u);  // still the buffer
    ASSERT_EQ(store.MemoryRuns().size(), 1u);
    store.AddData(data.data() + 16384, 1);
    EXPECT_EQ(store.GetSize(), 16385u);
    EXPECT_EQ(store.GetCacheUsage(0), 16385u);  // in the pool now
    store.SetFinished();
    EXPECT_EQ(ReadBack(store), data);
}

TEST_F(CacheStoreTest, AFileStoreKeepsMemoryUpTo65535BytesThenWritesItsFileAndDropsTheCopyAbove262144)
{
    const std::string data = Pattern(300000, 2);
    DocumentCacheFileStore store(record);
    store.AddData(data.data(), 65535);
    EXPECT_EQ(store.GetFileName(), nullptr);
    EXPECT_TRUE(store.IsInMemory());
    store.AddData(data.data() + 65535, 1);
    ASSERT_NE(store.GetFileName(), nullptr);
    EXPECT_TRUE(UrlRegistry::IsCacheFileName(store.GetFileName()));
    const std::string path = store.GetFullPath();
    EXPECT_EQ(FileText(path), data.substr(0, 65536));  // both copies from here on
    EXPECT_TRUE(store.HasMemoryData());
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    store.AddData(data.data() + 65536, 262144 - 65536);
    EXPECT_TRUE(store.HasMemoryData());
    store.AddData(data.data() + 262144, 1);
    EXPECT_FALSE(store.HasMemoryData());
    EXPECT_FALSE(store.IsInMemory());
    AddInPieces(store, data.substr(262145), 7000);
    EXPECT_EQ(store.GetSize(), data.size());
    store.SetFinished();
    EXPECT_EQ(FileText(path), data);
    EXPECT_EQ(registry->GetDiskUsage(), static_cast<int64_t>(data.size()));
    EXPECT_EQ(ReadBack(store), data);
    EXPECT_TRUE(state->errors.empty());
}

TEST_F(CacheStoreTest, AFullReaderHearsOfMoreAndResumesAfterConsumeData)
{
    const std::string data = Pattern(100000, 3);
    for (const bool fileStore : {false, true}) {
        std::unique_ptr<CacheStore> store;
        if (fileStore)
            store = std::make_unique<DocumentCacheFileStore>(record);
        else
            store = std::make_unique<MemoryCacheStore>(record);
        store->AddData(data.data(), data.size());
        store->SetFinished();
        UrlDataReader reader(record, nullptr);
        store->AttachReader(&reader);
        bool more = false;
        EXPECT_EQ(reader.ReadData(more), UrlDataReader::kBufferSize);
        EXPECT_TRUE(more);
        EXPECT_FALSE(reader.HasRoom());
        EXPECT_EQ(reader.ReadData(more), UrlDataReader::kBufferSize);  // nothing taken meanwhile
        EXPECT_TRUE(more);
        std::string out(reader.GetBuffer(), 1000);
        reader.ConsumeData(1000);
        EXPECT_EQ(reader.GetFill(), UrlDataReader::kBufferSize - 1000);
        out += ReadAll(reader);
        EXPECT_EQ(out, data) << (fileStore ? "file" : "memory");
        EXPECT_EQ(reader.GetConsumed(), data.size());
        // Consuming more than the fill empties the buffer and still counts.
        reader.ConsumeData(50);
        EXPECT_EQ(reader.GetFill(), 0u);
        EXPECT_EQ(reader.GetConsumed(), data.size() + 50);
    }
}

TEST_F(CacheStoreTest, AFinishedStoreAnswersNoMoreWhileReadersAreAttached)
{
    record->SetLoadStatus(URL_LOADING);
    MessageHandler handler;
    DocumentCacheFileStore store(record);
    const std::string data = Pattern(70000, 4);
    store.AddData(data.data(), data.size());
    UrlDataReader reader(record, &handler);
    UrlDataReader other(record, &handler);
    store.AttachReader(&reader);
    store.AttachReader(&other);
    bool more = false;
    size_t read = 0;
    while (size_t fill = reader.ReadData(more)) {
        read += fill;
        reader.ConsumeData(fill);
    }
    EXPECT_EQ(read, data.size());
    EXPECT_TRUE(more);  // still loading: more may come
    store.SetFinished();
    record->SetLoadStatus(URL_LOADED);
    EXPECT_EQ(reader.ReadData(more), 0u);
    EXPECT_FALSE(more);
    EXPECT_TRUE(reader.AllRead());
    EXPECT_FALSE(other.AllRead());
}

struct PieceCase {
    const char* name;
    size_t total;
    size_t readerLimit;  // bytes a reader takes per offer; 0 all it can
    size_t consumePiece;
};

class FileStoreReadTest : public CacheStoreTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(FileStoreReadTest, ReadsBackFromAnyPositionInBlocks)
{
    const PieceCase& c = GetParam();
    const std::string data = Pattern(c.total, 5);
    DocumentCacheFileStore store(record);
    AddInPieces(store, data, 10007);
    store.SetFinished();
    ASSERT_FALSE(store.IsInMemory());
    std::unique_ptr<UrlDataReader> reader;
    if (c.readerLimit)
        reader = std::make_unique<SlowReader>(record, c.readerLimit);
    else
        reader = std::make_unique<UrlDataReader>(record, nullptr);
    store.AttachReader(reader.get());
    EXPECT_EQ(ReadAll(*reader, c.consumePiece), data);
}

constexpr PieceCase kPieceCases[] = {
    {"whole_file", 300000, 0, 0},
    {"consume_one_byte_less_than_a_block", 280000, 0, 4095},
    {"consume_exactly_a_block", 280000, 0, 4096},
    {"consume_one_byte_more_than_a_block", 280000, 0, 4097},
    {"reader_takes_1000_per_offer", 270000, 1000, 0},
    {"reader_takes_4097_per_offer", 270000, 4097, 777},
    {"reader_takes_100_per_offer", 263000, 100, 70000},
};

INSTANTIATE_TEST_SUITE_P(Pieces, FileStoreReadTest, ::testing::ValuesIn(kPieceCases),
                         [](const ::testing::TestParamInfo<PieceCase>& info) { return info.param.name; });

TEST_F(CacheStoreTest, AReadOnlyStoreIgnoresAddData)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("local.txt").toStdString();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("local text", f);
        std::fclose(f);
    }
    LocalFileStore store(record, path.c_str());
    EXPECT_TRUE(store.IsFinished());
    EXPECT_EQ(store.GetSize(), 10u);
    store.Reopen();
    store.AddData("more", 4);
    EXPECT_EQ(FileText(path), "local text");
    EXPECT_EQ(store.GetSize(), 10u);
    store.SetFinished();
    EXPECT_EQ(ReadBack(store), "local text");
    // Deleting the data never touches the user's file.
    store.DeleteData();
    EXPECT_EQ(FileText(path), "local text");
}

TEST_F(CacheStoreTest, TemporaryCacheFilesGoOnReleaseUnlessKept)
{
    const std::string data = Pattern(80000, 6);
    struct Case {
        const char* how;
        bool keep;
        bool release;  // else the store is deleted
    };
    for (const Case c : {Case {"release", false, true}, Case {"kept release", true, true},
                         Case {"delete", false, false}, Case {"kept delete", true, false}}) {
        std::string path;
        {
            auto store = std::make_unique<OtherCacheFileStore>(record);
            store->AddData(data.data(), data.size());
            store->SetFinished();
            ASSERT_NE(store->GetFileName(), nullptr);
            path = store->GetFullPath();
            EXPECT_EQ(registry->GetDiskUsage(), static_cast<int64_t>(data.size()));
            if (c.keep)
                store->KeepFile();
            if (c.release)
                store->Release();
        }
        EXPECT_EQ(Exists(path), c.keep) << c.how;
        EXPECT_EQ(registry->GetDiskUsage(), c.keep ? static_cast<int64_t>(data.size()) : 0) << c.how;
        ::unlink(path.c_str());
        registry->AddDiskUsage(-registry->GetDiskUsage());
    }
    EXPECT_EQ(registry->GetMemoryUsage(), 0);
}

TEST_F(CacheStoreTest, SaveToFileWritesTheDataOfMemoryAndFileStores)
{
    QTemporaryDir dir;
    for (const size_t size : {size_t(0), size_t(100), size_t(16385), size_t(70000), size_t(300000)}) {
        const std::string data = Pattern(size, 7);
        std::vector<std::unique_ptr<CacheStore>> stores;
        stores.push_back(std::make_unique<MemoryCacheStore>(record));
        stores.push_back(std::make_unique<DocumentCacheFileStore>(record));
        for (auto& store : stores) {
            AddInPieces(*store, data, 9000);
            store->SetFinished();
            const std::string target = dir.filePath("saved").toStdString();
            ::unlink(target.c_str());
            EXPECT_EQ(store->SaveToFile(target.c_str()), size != 0) << size;
            EXPECT_EQ(FileText(target), size ? data : "") << size;
        }
    }
    EXPECT_TRUE(state->errors.empty());
}

TEST_F(CacheStoreTest, AMemoryStoreSwapsOutNeverAndAFileStoreOnlyWhenFinished)
{
    const std::string data = Pattern(5000, 8);
    MemoryCacheStore memory(record);
    memory.AddData(data.data(), data.size());
    memory.SetFinished();
    EXPECT_FALSE(memory.SwapOut());
    EXPECT_EQ(registry->GetMemoryUsage(), 5000);

    DocumentCacheFileStore store(record);
    store.AddData(data.data(), data.size());
    EXPECT_FALSE(store.SwapOut());
    store.SetFinished();
    EXPECT_EQ(registry->GetMemoryUsage(), 10000);
    EXPECT_TRUE(store.SwapOut());
    ASSERT_NE(store.GetFileName(), nullptr);
    EXPECT_FALSE(store.HasMemoryData());
    EXPECT_EQ(registry->GetMemoryUsage(), 5000);
    EXPECT_EQ(registry->GetDiskUsage(), 5000);
    EXPECT_EQ(store.GetSize(), 5000u);
    EXPECT_EQ(ReadBack(store), data);
}

TEST_F(CacheStoreTest, AFailedSwapOutKeepsTheDataInMemory)
{
    QTemporaryDir dir;
    const std::string gone = dir.filePath("gone").toStdString();
    ASSERT_EQ(registry->SetCacheDirectory(gone.c_str(), true), 1);
    ASSERT_EQ(::unlink((gone + "/cache.lock").c_str()), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    const std::string data = Pattern(3000, 9);
    DocumentCacheFileStore store(record);
    store.AddData(data.data(), data.size());
    store.SetFinished();
    EXPECT_FALSE(store.SwapOut());
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_EQ(ReadBack(store), data);
}

TEST_F(CacheStoreTest, MakeFileStoreCarriesTheDataAndReadersIntoTheSavedFile)
{
    QTemporaryDir dir;
    const std::string target = dir.filePath("out.bin").toStdString();
    const std::string data = Pattern(90000, 10);
    record->SetLoadStatus(URL_LOADING);
    auto memory = std::make_unique<MemoryCacheStore>(record);
    memory->AddData(data.data(), 40000);
    state->SetCurrentStore(std::move(memory));
    UrlDataReader* reader = state->CreateDataReader(nullptr);
    ASSERT_NE(reader, nullptr);
    bool more = false;
    reader->ReadData(more);
    reader->ConsumeData(1234);
    ASSERT_TRUE(record->LoadToFile(target.c_str()));
    CacheStore* saved = state->GetCurrentStore();
    EXPECT_EQ(saved->GetKind(), kStoreOutsideFile);
    EXPECT_EQ(reader->GetStore(), saved);
    saved->AddData(data.data() + 40000, data.size() - 40000);
    state->WriteDocumentDataFinished();
    EXPECT_EQ(FileText(target), data);
    std::string rest(reader->GetBuffer(), reader->GetFill());
    reader->ConsumeData(reader->GetFill());
    rest += ReadAll(*reader);
    EXPECT_EQ(rest, data.substr(1234));
    delete reader;
    // Saving again under another name copies the file.
    const std::string copy = dir.filePath("copy.bin").toStdString();
    EXPECT_TRUE(record->SaveAsFile(copy.c_str()));
    EXPECT_EQ(FileText(copy), data);
    // Saving onto the file itself keeps it whole.
    EXPECT_TRUE(record->SaveAsFile(target.c_str()));
    EXPECT_EQ(FileText(target), data);
    EXPECT_TRUE(state->errors.empty());
    // A save that cannot be written says so instead of answering success.
    EXPECT_FALSE(record->SaveAsFile("/dev/full"));
    EXPECT_FALSE(record->SaveAsFile(dir.path().toStdString().c_str()));
    EXPECT_EQ(FileText(target), data);
}

// Runs the body in a child process and answers its exit status (the id it found).
int InChild(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body() & 0xFF);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CacheStoreTest, FileErrorsGiveTheirMessageIds)
{
    const std::string data = Pattern(70000, 11);
    // ENOENT: the cache file vanished under its store.
    {
        DocumentCacheFileStore store(record);
        store.AddData(data.data(), data.size());
        store.SetFinished();
        ASSERT_TRUE(store.SwapOut());
        ::unlink(store.GetFullPath());
        UrlDataReader reader(record, nullptr);
        store.AttachReader(&reader);
        bool more = false;
        EXPECT_EQ(reader.ReadData(more), 0u);
        ASSERT_EQ(state->errors.size(), 1u);
        EXPECT_EQ(state->errors[0], kErrorFileNotFound);
    }
    // ENOSPC: a write to a full device fails the load, in SaveToFile, in AddData once a
    // block goes to the file, and at the end for the bytes that wait.
    state->errors.clear();
    {
        MemoryCacheStore store(record);
        store.AddData(data.data(), 100);
        EXPECT_FALSE(store.SaveToFile("/dev/full"));
        SavedFileStore full(record, nullptr, "/dev/full");
        const std::string block = Pattern(CacheFileStore::kWriteBlock, 12);
        full.AddData(block.data(), block.size());
        EXPECT_TRUE(full.IsFinished());
        SavedFileStore end(record, nullptr, "/dev/full");
        end.AddData(data.data(), data.size());
        EXPECT_FALSE(end.IsFinished());
        end.SetFinished();
        EXPECT_EQ(state->errors, (std::vector<int> {kErrorDiskFull, kErrorDiskFull, kErrorDiskFull}));
    }
    // Another error: the text says what failed.
    state->errors.clear();
    {
        QTemporaryDir dir;
        MemoryCacheStore store(record);
        store.AddData(data.data(), 100);
        EXPECT_FALSE(store.SaveToFile(dir.path().toStdString().c_str()));
        EXPECT_EQ(state->errors, (std::vector<int> {kErrorFormattedText}));
        EXPECT_STREQ(record->GetErrorText(), "fopen failed (21) : Is a directory");
    }
    // EMFILE: no descriptor left in a child process.
    EXPECT_EQ(InChild([&] {
                  DocumentCacheFileStore store(record);
                  store.AddData(data.data(), data.size());
                  store.SetFinished();
                  if (!store.SwapOut())
                      return 1;
                  struct rlimit limit = {0, 0};
                  ::getrlimit(RLIMIT_NOFILE, &limit);
                  limit.rlim_cur = 64;
                  ::setrlimit(RLIMIT_NOFILE, &limit);
                  while (::dup(0) >= 0) {}
                  UrlDataReader reader(record, nullptr);
                  store.AttachReader(&reader);
                  bool more = false;
                  reader.ReadData(more);
                  return state->errors.empty() ? 2 : state->errors.back() - kErrorTooManyFiles + 100;
              }),
              100);
    // EACCES: a file the process may not read (as another user when run as root).
    EXPECT_EQ(InChild([&] {
                  DocumentCacheFileStore store(record);
                  store.AddData(data.data(), data.size());
                  store.SetFinished();
                  if (!store.SwapOut())
                      return 1;
                  ::chmod(store.GetFullPath(), 0);
                  if (::geteuid() == 0) {
                      const passwd* nobody = ::getpwnam("nobody");
                      if (!nobody || ::setuid(nobody->pw_uid) != 0)
                          return 3;
                  }
                  UrlDataReader reader(record, nullptr);
                  store.AttachReader(&reader);
                  bool more = false;
                  reader.ReadData(more);
                  return state->errors.empty() ? 2 : state->errors.back() - kErrorFileAccess + 100;
              }),
              100);
    errno = 0;
    EXPECT_EQ(FileErrorMessage(nullptr, "fread"), 0);
}

TEST_F(CacheStoreTest, CacheFileNamesAdvanceWithCarryAndStoresOpenNoOtherNames)
{
    struct Case {
        const char* before;
        const char* after;
    };
    constexpr Case cases[] = {
        {"tlr00000.tmp", "tlr00001.tmp"}, {"tlr00009.tmp", "tlr0000A.tmp"}, {"tlr0000Z.tmp", "tlr00010.tmp"},
        {"tlr0000z.tmp", "tlr00010.tmp"}, {"tlrZZZZZ.tmp", "tlr00000.tmp"}, {"tlr0000_.tmp", "tlr00000.tmp"},
        {"tlr0000-.tmp", "tlr00000.tmp"}, {"tlr0ZZZZ.tmp", "tlr10000.tmp"},
    };
    for (const Case& c : cases) {
        char name[13];
        std::memcpy(name, c.before, 13);
        IncrementFileName(name, 7, 3, 7);
        EXPECT_STREQ(name, c.after) << c.before;
    }
    registry->SetNextFileName("tlr00007.tmp");
    char* made = registry->CreateCacheFile("gif");
    EXPECT_STREQ(made, "tlr00007.gif");
    EXPECT_STREQ(registry->GetNextFileName(), "tlr00008.tmp");
    delete[] made;
    registry->SetNextFileName("tlr00007.tmp");
    made = registry->CreateCacheFile("gif");  // tlr00007.gif exists already
    EXPECT_STREQ(made, "tlr00008.gif");
    delete[] made;
    made = registry->CreateCacheFile("../x");  // not an extension: "tmp"
    EXPECT_STREQ(made, "tlr00009.tmp");
    delete[] made;
    EXPECT_TRUE(Exists(CachePath("tlr00009.tmp")));

    for (const char* bad : {"../etc/passwd", "tlr0000.tmp", "tlr00000tmp", "tlr00000.", "tlr00000.t/x", "x.tmp"}) {
        EXPECT_FALSE(UrlRegistry::IsCacheFileName(bad)) << bad;
        DocumentCacheFileStore store(record, bad);
        EXPECT_EQ(store.GetFileName(), nullptr) << bad;
        EXPECT_FALSE(store.IsFinished()) << bad;
    }
}

TEST_F(CacheStoreTest, AReaderThatKeepsUpIsServedWhileTheFileIsWrittenInBlocks)
{
    const std::string data = Pattern(1200000, 8);
    DocumentCacheFileStore store(record);
    UrlDataReader reader(record, nullptr);
    store.AttachReader(&reader);
    // A second reader lags by up to 130 pieces (more than the tail and the two blocks kept
    // in memory), so that it reads from the file, both kept blocks and the tail.
    UrlDataReader behind(record, nullptr);
    store.AttachReader(&behind);
    auto drain = [](UrlDataReader& from, std::string& into) {
        bool more = false;
        while (size_t fill = from.ReadData(more)) {
            into.append(from.GetBuffer(), fill);
            from.ConsumeData(fill);
        }
    };
    std::string read;
    std::string lagging;
    bool sawUnwritten = false;
    int pieces = 0;
    for (size_t at = 0; at < data.size(); at += 6143) {
        store.AddData(data.data() + at, std::min<size_t>(6143, data.size() - at));
        sawUnwritten = sawUnwritten || store.GetUnwrittenSize() > 0;
        drain(reader, read);
        ASSERT_EQ(read.size(), std::min(at + 6143, data.size())) << at;
        if (++pieces % 130 == 0)
            drain(behind, lagging);
    }
    drain(behind, lagging);
    EXPECT_EQ(read, data);
    EXPECT_EQ(lagging, data);
    EXPECT_TRUE(sawUnwritten);
    EXPECT_LE(store.GetUnwrittenSize(), CacheFileStore::kWriteBlock);
    EXPECT_EQ(store.GetSize(), data.size());
    // Whoever asks for the path finds every byte in the file.
    const std::string path = store.GetFilePathName();
    EXPECT_EQ(store.GetUnwrittenSize(), 0u);
    EXPECT_EQ(FileText(path), data);
    // A late reader reads the file from the start, and the rest as it comes.
    store.AddData(data.data(), 1000);
    UrlDataReader late(record, nullptr);
    store.AttachReader(&late);
    EXPECT_EQ(ReadAll(late).size(), data.size() + 1000);
    store.SetFinished();
    EXPECT_EQ(store.GetUnwrittenSize(), 0u);
    EXPECT_EQ(FileText(path), data + data.substr(0, 1000));
    EXPECT_EQ(registry->GetDiskUsage(), static_cast<int64_t>(data.size() + 1000));
    EXPECT_TRUE(state->errors.empty());
}

struct FullDiskCase {
    const char* name;
    size_t total;
    long fileLimit;  // the largest file the process may write
};

class FullDiskTest : public CacheStoreTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDiskTest, ACacheFileThatCannotBeWrittenWholeIsRemoved)
{
    const FullDiskCase& c = GetParam();
    const std::string data = Pattern(c.total, 5);
    DocumentCacheFileStore store(record);
    // The write past the limit fails as on a full disk.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(c.fileLimit);
    ::setrlimit(RLIMIT_FSIZE, &small);
    store.AddData(data.data(), 70000);  // past 65535: a cache file holds the data too
    const std::string name = store.GetFileName() ? store.GetFileName() : "";
    for (size_t at = 70000; at < data.size(); at += 10000)
        store.AddData(data.data() + at, std::min<size_t>(10000, data.size() - at));
    store.SetFinished();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(state->errors.size(), 1u);
    EXPECT_TRUE(store.IsFinished());
    EXPECT_EQ(store.GetFileName(), nullptr);
    EXPECT_FALSE(Exists(CachePath(name.c_str())));
    EXPECT_EQ(registry->GetDiskUsage(), 0);
}

constexpr FullDiskCase kFullDiskCases[] = {
    {"while_memory_holds_a_copy", 300000, 100000},
    {"writing_a_block", 900000, 400000},
    {"writing_the_last_block_at_the_end", 600000, 550000},
};

INSTANTIATE_TEST_SUITE_P(Limits, FullDiskTest, ::testing::ValuesIn(kFullDiskCases),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

TEST_F(CacheStoreTest, UsageCountersNeverWrapNorFallBelowZero)
{
    registry->AddDiskUsage(100);
    registry->AddDiskUsage(-300);
    EXPECT_EQ(registry->GetDiskUsage(), 0);
    registry->AddMemoryUsage(INT64_MAX - 5);
    registry->AddMemoryUsage(10);
    EXPECT_EQ(registry->GetMemoryUsage(), INT64_MAX - 5);
    registry->AddMemoryUsage(-(INT64_MAX - 5));
    // Sizes above 4 GiB are counted whole.
    registry->AddDiskUsage(int64_t(5) << 30);
    EXPECT_EQ(registry->GetDiskUsage(), int64_t(5) << 30);
}

}  // namespace

namespace {

// Upper-cases letters and takes at most eight input bytes per call, as a converter that
// stops at the end of a multi-byte character does.
class UpperCaser : public InputConverter {
public:
    size_t Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed) override
    {
        const size_t n = std::min({length, capacity, size_t(8)});
        for (size_t i = 0; i < n; ++i)
            output[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(input[i])));
        consumed = n;
        return n;
    }
};

class UpperCaserFactory : public CharsetConverterFactory {
public:
    InputConverter* CreateCharsetConverter(const Url& url, const char* firstData, size_t length) override
    {
        seen = std::string(url.Name(URL_NAME_FULL)) + " " + std::string(firstData, std::min(length, size_t(5)));
        return new UpperCaser;
    }
    std::string seen;
};

TEST_F(CacheStoreTest, TheLoadsReaderConvertsThroughTheInstalledConverter)
{
    const std::string text = "plain words, " + std::string(300000, 'z');
    auto store = std::make_unique<DocumentCacheFileStore>(record);
    store->AddData(text.data(), text.size());
    store->SetFinished();
    state->SetCurrentStore(std::move(store));
    // Without a factory the bytes come unchanged.
    std::unique_ptr<UrlDataReader> plain(state->CreateDataReader(nullptr));
    EXPECT_EQ(ReadAll(*plain), text);
    UpperCaserFactory factory;
    CharsetConverterFactory::Install(&factory);
    std::unique_ptr<UrlDataReader> reader(state->CreateDataReader(nullptr));
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ReadAll(*reader, 1000), upper);
    EXPECT_EQ(factory.seen, "http://example.test/data plain");
    CharsetConverterFactory::Install(nullptr);
}

}  // namespace
