// tests/core/tst_MessageNumbers.cpp
// The message numbers: distinct, in their ranges, and the names that share a number.
#include "core/messages/MessageNumbers.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Gathers the message constants in one array and puts them into a set one by one, so that two
// names with the same value show up as a failed insertion. After that it pins three exact values
// and the two pairs of names that share a number on purpose.
TEST(MessageNumbers, DistinctAndInTheirRanges)
{
    // Filled by hand, so a new constant is checked only once it is added here. The second name of
    // a shared number must stay out, or it would count as a duplicate.
    const uint16_t numbers[] = {
        MSG_URL_DATA_LOADED,
        MSG_URL_AUTHENTICATE,
        MSG_URL_LOADING_FAILED,
        MSG_OPEN_URL_IN_FRAME,
        MSG_URL_LOADING_FINISHED,
        MSG_URL_ALREADY_LOADED,
        MSG_TRIM_CACHE,
        MSG_STARTUP_PAGE,
        MSG_OPEN_URL_IN_NEW_WINDOW,
        MSG_PROCESS_WRITTEN_TEXT,
        MSG_HEADER_LOADED,
        MSG_IMAGE_COUNTS_ALT,
        MSG_IMAGE_COUNTS,
        MSG_MULTIPART_RELOAD,
        MSG_PRINT,
        MSG_PRINT_1,
        MSG_PRINT_2,
        MSG_PRINT_3,
        MSG_URL_LOAD_STATUS,
        MSG_FORMATTED_WHILE_LOADING,
        MSG_REFRESH_TIMER,
        MSG_IMAGE_ANIMATION,
        MSG_URL_MOVED,
        MSG_INLINE_MULTIPART_RELOAD,
        MSG_HTTP_REQUEST_TIMER,
        MSG_COOKIES_STORED,
        MSG_SCRIPT_TIMER,
        MSG_HISTORY_MOVE,
        MSG_UPDATE_STATUS,
        MSG_SHOW_MESSAGE_BOX,
        MSG_REPORT_PROGRESS,
        MSG_COMM_ERROR,
        MSG_COMM_DATA_READY,
        MSG_COMM_CLOSED,
        MSG_COMM_CONNECTED,
        MSG_COMM_RECONNECT,
        MSG_HOST_ADDRESS_KNOWN,
        MSG_NAME_COMPLETED,
        MSG_HTTP_TUNNEL_DONE,
        MSG_SSL_START_HANDSHAKE,
        MSG_SSL_PROCESS_OUTGOING,
        MSG_SSL_PROCESS_INCOMING,
        MSG_SSL_DELIVER_DATA,
        MSG_SSL_PASS_DATA_UP,
        MSG_SSL_CLOSE,
        MSG_MULTIPART_NEW_PART,
        MSG_MULTIPART_PART_DATA,
        MSG_MULTIPART_END,
        MSG_COMM_PASS_ON,
        MSG_SET_ZOOM,
        MSG_RAISE_WINDOW,
        MSG_FORMATTED_LOADED,
    };
    std::set<uint16_t> seen;
    for (uint16_t n : numbers) {
        // The second part of the result is false when the number is already in the set; the number
        // is printed in hex, and the loop goes on to report further clashes.
        EXPECT_TRUE(seen.insert(n).second) << std::hex << n;
        EXPECT_GE(n, 0x8001) << std::hex << n;
    }
    EXPECT_EQ(MSG_SHOW_MESSAGE_BOX, 0x8229);
    EXPECT_EQ(MSG_IMAGE_COUNTS, 0x8025);
    EXPECT_EQ(MSG_FORMATTED_LOADED, 0x8C01);
    EXPECT_EQ(MSG_META_REFRESH, MSG_REFRESH_TIMER);
    EXPECT_EQ(MSG_DOCUMENT_WRITE_CLOSED, MSG_PROCESS_WRITTEN_TEXT);
}

}  // namespace
