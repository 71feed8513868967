// ssl/crypto/RandomPool.cpp
// The process-wide random pool over the library generator and its seed file "tlrand.dat".
#include "ssl/crypto/RandomPool.h"

#include "core/files/DirectoryLister.h"
#include "core/files/ReplacingFile.h"
#include "core/prefs/Prefs.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/items/SSLRandom.h"
#include "ssl/vectors/SSLByteVector.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Feeds entropy to the OpenSSL generator and draws random bytes from it. The state is in g_pool,
// which the first request for bytes or addition of entropy starts through ReadRandomSeed, mixing
// in the seed file. CloseRandomPool writes a new seed file and resets g_pool, so a later request
// starts the pool again. Random output comes from RAND_bytes; the pool's own words are only ever
// mixed in.
constexpr uint32_t kPoolWords = 1024;
constexpr size_t kSeedFileBytes = 1024;
constexpr size_t kNewestFiles = 32;

struct Pool {
    bool started = false;
    uint32_t* words = nullptr;
    uint32_t capacity = 0;
    // Counted in words, not bytes: how many from the start are waiting to be mixed in.
    uint32_t fill = 0;
};

Pool g_pool;

void MixTime()
{
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    // The estimate of 0.0 mixes the value in without counting it as entropy, since the time is
    // easy to guess.
    RAND_add(&now, sizeof now, 0.0);
}

void MixClock()
{
    const uint32_t clock = static_cast<uint32_t>(std::clock());
    RAND_add(&clock, sizeof clock, 0.0);
}

void StartPool()
{
    if (!g_pool.started)
        RandomPool::ReadRandomSeed();
}

}  // namespace

void RandomPool::ReadRandomSeed()
{
    if (g_pool.started)
        return;
    // Stays set even when there is no directory or seed file, so the file is tried once per start
    // and not at each request.
    g_pool.started = true;
    const std::string directory = SecurityPreferences::Directory();
    if (!directory.empty())
        SeedFromFile(directory.c_str(), "tlrand.dat");
    g_pool.words = new (std::nothrow) uint32_t[kPoolWords]();
    // Without memory for the words the capacity and fill are 0, and FlushRandomPool returns at
    // once; the generator still works.
    g_pool.capacity = g_pool.words ? kPoolWords : 0;
    g_pool.fill = g_pool.capacity;
    FlushRandomPool();
}

void RandomPool::FlushRandomPool()
{
    if (!g_pool.words || g_pool.fill == 0)
        return;
    RAND_add(g_pool.words, static_cast<int>(g_pool.fill * 4), 0.0);
    g_pool.fill = 0;
}

void RandomPool::SeedFromFile(const char* directory, const char* name)
{
    if (!directory || !*directory || !name)
        return;
    std::string path = directory;
    if (path.back() != '/')
        path += '/';
    path += name;
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return;
    // Comes before the check of the type, so the status record counts even for a directory, whose
    // content is not read.
    RAND_add(&status, sizeof status, 0.0);
    if (!S_ISREG(status.st_mode))
        return;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    unsigned char buffer[1024];
    size_t got;
    // The third argument is an entropy estimate in bytes: file content is credited in full, the
    // other sources here with 0.0.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        RAND_add(buffer, static_cast<int>(got), static_cast<double>(got));
    OPENSSL_cleanse(buffer, sizeof buffer);
    std::fclose(file);
}

bool RandomPool::WriteRandomSeed()
{
    // A pool that was never started leaves the seed file as it is, and this counts as success.
    if (!g_pool.started)
        return true;
    const std::string path = SecurityPreferences::PathOf("tlrand.dat");
    if (path.empty())
        return true;
    unsigned char bytes[kSeedFileBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    ReplacingFile file(path);
    bool written = file.Open("wb", false) && std::fwrite(bytes, 1, sizeof bytes, file.Stream()) == sizeof bytes;
    OPENSSL_cleanse(bytes, sizeof bytes);
    // Commit is reached only after all 1024 bytes were accepted; a failed open or a short write
    // goes to Abandon instead.
    written = written && file.Commit();
    if (!written)
        file.Abandon();
    return written;
}

bool RandomPool::CloseRandomPool()
{
    // The order matters: waiting words are mixed in before the new seed is drawn, and the started
    // flag must still be set or WriteRandomSeed would write nothing. The reset comes last because
    // the wipe needs the pointer and capacity.
    FlushRandomPool();
    const bool written = WriteRandomSeed();
    if (g_pool.words)
        OPENSSL_cleanse(g_pool.words, g_pool.capacity * 4);
    delete[] g_pool.words;
    g_pool = Pool();
    return written;
}

void RandomPool::AddEntropy(const void* bytes, size_t length)
{
    StartPool();
    MixTime();
    // RAND_add takes an int, so a longer input is cut to the largest one.
    if (bytes && length > 0)
        RAND_add(bytes, static_cast<int>(std::min<size_t>(length, 0x7FFFFFFF)), 0.0);
}

void RandomPool::FillHelloRandom(SSLRandom& random)
{
    const uint32_t clock = static_cast<uint32_t>(std::clock());
    AddEntropy(&clock, sizeof clock);
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    uint8_t* bytes = random.Bytes();
    // A time of 0x12345678 is stored as 12 34 56 78.
    bytes[0] = static_cast<uint8_t>(now >> 24);
    bytes[1] = static_cast<uint8_t>(now >> 16);
    bytes[2] = static_cast<uint8_t>(now >> 8);
    bytes[3] = static_cast<uint8_t>(now);
    GetRandomBytes(bytes + 4, SSLRandom::kSize - 4);
}

void RandomPool::AddClockAndTimeEntropy()
{
    StartPool();
    MixClock();
    MixTime();
}

bool RandomPool::GetRandomBytes(uint8_t* output, size_t count)
{
    if (!output)
        return false;
    StartPool();
    MixTime();
    FlushRandomPool();
    uint8_t* at = output;
    size_t left = count;
    while (left > 0) {
        // RAND_bytes takes an int length, so large requests go in pieces: 150000 bytes become
        // 65536, 65536 and 18928.
        const int piece = left > 0x10000 ? 0x10000 : static_cast<int>(left);
        if (RAND_bytes(at, piece) != 1) {
            // Clears from the start of the output, so pieces already filled do not remain either.
            std::memset(output, 0, count);
            return false;
        }
        at += piece;
        left -= static_cast<size_t>(piece);
    }
    return true;
}

void RandomPool::GetRandomVector(SSLByteVector& vector, uint32_t count)
{
    // A count of 0 keeps the present length and refills those bytes.
    if (count != 0)
        vector.Resize(count);
    if (vector.Length() > 0)
        GetRandomBytes(vector.Bytes(), vector.Length());
}

void RandomPool::SeedFromCacheFiles()
{
    const Prefs* prefs = SecurityPreferences::Get();
    const char* directory = prefs ? prefs->GetCacheDirectory() : nullptr;
    if (!directory || !*directory)
        return;
    struct Held {
        std::string name;
        time_t modified;
    };
    std::vector<Held> newest;
    DirectoryLister lister(directory, "*.*");
    for (int more = lister.First(); more; more = lister.Next()) {
        struct stat status;
        if (::stat(lister.path(), &status) != 0)
            continue;
        AddEntropy(&status, sizeof status);
        if (!S_ISREG(status.st_mode))
            continue;
        // The first 32 regular files are taken as they come. After that a file must be strictly
        // newer than the oldest one held, whose place it takes.
        if (newest.size() < kNewestFiles) {
            newest.push_back({lister.name(), status.st_mtime});
            continue;
        }
        auto oldest = std::min_element(newest.begin(), newest.end(),
                                       [](const Held& a, const Held& b) { return a.modified < b.modified; });
        if (status.st_mtime > oldest->modified)
            *oldest = {lister.name(), status.st_mtime};
    }
    // Contents are read only after the listing is complete, so at most 32 files are opened however
    // many there are.
    for (const Held& held : newest)
        SeedFromFile(directory, held.name.c_str());
}

bool RandomPool::RandomPoolStarted()
{
    return g_pool.started;
}
