// tests/net/tst_NameCandidate.cpp
// Host name completion: the candidates in the order they are tried, and the addresses found ones give.
#include "core/containers/LinkedList.h"
#include "url/names/NameCandidate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One call of BuildNameCandidates and its full result. The expected list must match exactly, order
// included. The host and both lists are plain pointers, so whatever they point into must outlive
// the table.
struct CandidateCase {
    const char* name;
    const char* host;
    const char* prefixes;
    const char* suffixes;
    bool bareFirst;
    std::vector<std::string> candidates;
};

// These three strings must stay above kCandidates, which takes their c_str() pointers while it is
// being initialised. Objects in one source file are initialised from top to bottom.
const std::string kLongLabel(249, 'l');  // "a." and ".com" make 255, "www." and ".com" 257
// 1106 bytes that hold just two short items. The limit applies to the raw list, before splitting,
// so neither www nor ftp is used.
const std::string kLongList = "www" + std::string(1100, ' ') + "ftp";
const std::string kLongItems = std::string(1030, 'x');

const std::vector<CandidateCase> kCandidates = {
    {"defaults", "intra", "www", "com", true, {"intra", "www.intra.com"}},
    {"bare_name_last_without_local_check", "intra", "www", "com", false, {"www.intra.com", "intra"}},
    {"prefix_major_order", "w", "www;ftp", "com, org", true, {"w", "www.w.com", "www.w.org", "ftp.w.com", "ftp.w.org"}},
    {"every_separator", "w", "www ,\tftp;; nntp", "com", true, {"w", "www.w.com", "ftp.w.com", "nntp.w.com"}},
    {"lists_trimmed", "w", "  www  ", "\tcom ", true, {"w", "www.w.com"}},
    {"no_suffixes", "w", "www", "", true, {"w", "www.w"}},
    {"missing_suffixes", "w", "www", nullptr, false, {"www.w", "w"}},
    {"no_prefixes", "w", "", "com;net", true, {"w", "w.com", "w.net"}},
    {"neither_list", "w", "", " ", true, {"w"}},
    {"lower_cased", "Intra", "WWW", "COM", true, {"intra", "www.intra.com"}},
    {"list_above_1024_bytes_is_skipped", "w", kLongList.c_str(), "com", true, {"w", "w.com"}},
    {"list_of_1030_byte_item_is_skipped", "w", "www", kLongItems.c_str(), true, {"w", "www.w"}},
    {"candidates_above_255_are_skipped",
     kLongLabel.c_str(),
     "www;a",
     "com",
     true,
     {kLongLabel, "a." + kLongLabel + ".com"}},
    {"no_name", "", "www", "com", true, {}},
};

class NameCandidateTest : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(NameCandidateTest, ListsTheCandidatesInTheOrderTheyAreTried)
{
    const CandidateCase& c = GetParam();
    LinkedList list;
    BuildNameCandidates(list, c.host, c.prefixes, c.suffixes, c.bareFirst);
    std::vector<std::string> got;
    // The names are copied into strings before the list is cleared, so the comparison does not
    // depend on the nodes.
    for (auto* n = static_cast<NameCandidate*>(list.First()); n; n = n->Next())
        got.push_back(n->GetName());
    list.Clear();
    EXPECT_EQ(got, c.candidates);
}

INSTANTIATE_TEST_SUITE_P(Lists, NameCandidateTest, ::testing::ValuesIn(kCandidates),
                         [](const ::testing::TestParamInfo<CandidateCase>& info) {
                             // The row name becomes part of the test name, so it must be unique in
                             // its table and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

struct AddressCase {
    const char* name;
    // Chooses between http and https only when the first label names no other scheme: the
    // ftp_prefix_any_case row sets it and still expects ftp.
    bool https;
    const char* candidate;
    uint16_t port;
    const char* path;
    const char* address;
};

// The first label is compared as a whole and without regard to case, so ftpx stays http while FTP
// becomes ftp. The host itself keeps its spelling in the address.
constexpr AddressCase kAddresses[] = {
    {"http", false, "www.intra.com", 0, "/p", "http://www.intra.com/p"},
    {"https", true, "www.intra.com", 0, "/p?q=1", "https://www.intra.com/p?q=1"},
    {"port_kept", false, "www.intra.com", 8080, "/p", "http://www.intra.com:8080/p"},
    {"ftp_prefix", false, "ftp.intra.com", 0, "/pub/", "ftp://ftp.intra.com/pub/"},
    {"ftp_prefix_any_case", true, "FTP.intra.com", 0, "/", "ftp://FTP.intra.com/"},
    {"nntp_prefix", false, "nntp.intra.com", 0, "/group", "news://nntp.intra.com/group"},
    {"news_prefix", false, "news.intra", 0, "/", "news://news.intra/"},
    {"secure_news_prefixes", false, "nntps.intra", 0, "/", "snews://nntps.intra/"},
    {"secnews_prefix", false, "secnews.intra", 0, "/", "snews://secnews.intra/"},
    {"gopher_prefix", false, "gopher.intra", 70, "/", "gopher://gopher.intra:70/"},
    {"wais_prefix", false, "wais.intra", 0, "/db", "wais://wais.intra/db"},
    {"ftpx_is_no_prefix", false, "ftpx.intra", 0, "/", "http://ftpx.intra/"},
};

class CompletedAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(CompletedAddressTest, KeepsPortAndPathAndTakesTheSchemeFromTheFirstLabel)
{
    const AddressCase& c = GetParam();
    EXPECT_EQ(CompletedAddress(c.https, c.candidate, c.port, c.path), c.address);
}

INSTANTIATE_TEST_SUITE_P(Addresses, CompletedAddressTest, ::testing::ValuesIn(kAddresses),
                         [](const ::testing::TestParamInfo<AddressCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
