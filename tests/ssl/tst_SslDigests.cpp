// tests/ssl/tst_SslDigests.cpp
// MD5 and SHA-1 through the adaptors: snapshot results, pads, holders, DigestInfo, against openssl dgst.
#include "ssl/crypto/SSLDigestHolder.h"
#include "ssl/crypto/SSLLibDigest.h"
#include "ssl/crypto/SSLNullDigest.h"
#include "ssl/vectors/SSLByteVector.h"
#include "tests/ssl/SslGlobalsFixture.h"
#include "tests/ssl/SslPeers.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ssltest::Hex;

// Returns the result in hex, or "-" for a digest without output. Taking it does not end the
// digest, so callers may go on updating afterwards.
std::string Result(SSLDigest& digest)
{
    SSLByteVector out;
    digest.FinalToVector(out);
    return Hex(out.Bytes(), out.Length());
}

class Digests : public SslGlobalsFixture {};

TEST_F(Digests, Md5OfAbcAndSnapshots)
{
    SSLDigestHolder holder(SSLGlobals::Md5Method());
    SSLDigest& md5 = *holder.Current();
    SSLByteVector out;
    // Hashes in one call and leaves "abc" as the running input, which the next two results build
    // on.
    md5.DigestBytes(reinterpret_cast<const uint8_t*>("abc"), 3, out);
    EXPECT_EQ(Hex(out.Bytes(), out.Length()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Result(md5), "900150983cd24fb0d6963f7d28e17f72");  // Final twice gives the same
    // Continues after two results were taken. Had taking them closed or reset the state, the sum
    // below would not be that of "abcdef".
    md5.UpdateString("def");
    EXPECT_EQ(Result(md5), "e80b5017098950fc58aad83c8c14978e");  // abcdef
    EXPECT_TRUE(holder.Valid());
}

TEST_F(Digests, PadEqualsTheBytes)
{
    SSLDigestHolder a(SSLGlobals::ShaMethod()), b(SSLGlobals::ShaMethod());
    // Takes a byte and a count, and must match 48 real bytes of 0x36.
    a->UpdatePad(0x36, 48);
    uint8_t pad[48];
    std::memset(pad, 0x36, sizeof pad);
    b->Update(pad, 48);
    EXPECT_EQ(Result(*a.Current()), Result(*b.Current()));
}

TEST_F(Digests, HolderWithoutDigestIsEmptyAndNotValid)
{
    // Without a method the holder falls back to the shared null digest, so calls through it still
    // work and yield size 0 and no output. Valid() is how a caller tells the difference.
    SSLDigestHolder holder(nullptr);
    EXPECT_EQ(holder->DigestSize(), 0);
    EXPECT_FALSE(holder.Valid());
    EXPECT_EQ(holder.Current(), &SSLNullDigest::Shared());
    EXPECT_EQ(Result(*holder.Current()), "-");
}

TEST_F(Digests, CloneCarriesTheRunningState)
{
    SSLDigestHolder running(SSLGlobals::Md5Method());
    running->UpdateString("abc");
    SSLDigestHolder copy(running);
    // Goes into the copy alone: the original must still give the sum of "abc", so the two cannot
    // share state.
    copy->UpdateString("def");
    EXPECT_EQ(Result(*running.Current()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Result(*copy.Current()), "e80b5017098950fc58aad83c8c14978e");
}

TEST_F(Digests, DigestInfoWrapsTheResult)
{
    SSLDigestHolder holder(SSLGlobals::Md5Method());
    holder->UpdateString("abc");
    SSLByteVector info;
    holder->FinalDigestInfo(info);
    // DER around the 16-byte sum: 3020 opens 32 bytes, made up of 14 for the algorithm (300c, the
    // MD5 identifier and a NULL) and 18 for the octet string (0410 and the sum).
    EXPECT_EQ(Hex(info.Bytes(), info.Length()), "3020300c06082a864886f70d020505000410900150983cd24fb0d6963f7d28e17f72");
}

struct PeerCase {
    const char* name;
    const char* algorithm;  // openssl's name
    size_t length;
};

class DigestPeer : public SslGlobalsTableFixture<PeerCase> {};

TEST_P(DigestPeer, MatchesOpensslDgst)
{
    const PeerCase& c = GetParam();
    ssltest::ScratchFolder folder;
    const ssltest::Bytes data = ssltest::Pattern(c.length, 7);
    const std::string path = folder.Write("data", data);
    // The cast gives both arms of the conditional one type.
    const SSLDigest* method = std::string(c.algorithm) == "md5" ? static_cast<const SSLDigest*>(SSLGlobals::Md5Method())
                                                                : SSLGlobals::ShaMethod();
    SSLDigestHolder holder(method);
    // Fed in uneven pieces; an update of 70000 bytes takes all of them.
    size_t done = 0;
    // Pieces of 1, 4, 13, 40, 121 and so on, the last cut to what is left. For 70000 bytes ten
    // pieces make 44281 and the eleventh takes 25719; for 64 bytes a piece of 6 ends exactly on
    // the block boundary. With length 0 the loop is skipped and the digest of no input is
    // compared.
    for (size_t piece = 1; done < data.size(); piece = piece * 3 + 1) {
        const size_t n = std::min(piece, data.size() - done);
        holder->Update(data.data() + done, static_cast<uint32_t>(n));
        done += n;
    }
    const std::string theirs = ssltest::OpensslBytes({"dgst", std::string("-") + c.algorithm, "-binary", path}, folder);
    EXPECT_EQ(Result(*holder.Current()), theirs);
}

INSTANTIATE_TEST_SUITE_P(Digests, DigestPeer,
                         ::testing::Values(PeerCase {"md5 empty", "md5", 0}, PeerCase {"md5 70000", "md5", 70000},
                                           PeerCase {"sha1 1", "sha1", 1}, PeerCase {"sha1 70000", "sha1", 70000},
                                           PeerCase {"sha1 64", "sha1", 64}),
                         tirel::test::NameField());

}  // namespace
