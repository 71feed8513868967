// core/messages/MessageNumbers.h
// The one numbering of the messages that the browser's components post to each other.
#pragma once

#include <cstdint>

// A message number is 16 bits; every message carries two pointer-sized parameters,
// par1 and par2. The comments say what the parameters hold.

// URL loading and window actions.
constexpr uint16_t MSG_URL_DATA_LOADED = 0x8001;         // UrlRecord; 0 or a load status
constexpr uint16_t MSG_URL_AUTHENTICATE = 0x8002;        // -; -  (handled in place)
constexpr uint16_t MSG_URL_LOADING_FAILED = 0x8004;      // UrlRecord; text id of the error
constexpr uint16_t MSG_OPEN_URL_IN_FRAME = 0x8006;       // URL id; frame id (-2 a new window)
constexpr uint16_t MSG_URL_LOADING_FINISHED = 0x8008;    // UrlRecord; -  (never posted)
constexpr uint16_t MSG_URL_ALREADY_LOADED = 0x8009;      // UrlRecord; -
constexpr uint16_t MSG_TRIM_CACHE = 0x801A;              // -; -  (handled in place)
constexpr uint16_t MSG_STARTUP_PAGE = 0x8020;            // -; start-up mode
constexpr uint16_t MSG_OPEN_URL_IN_NEW_WINDOW = 0x8021;  // -; NewWindowRequest*, owned by the receiver
constexpr uint16_t MSG_PROCESS_WRITTEN_TEXT = 0x8022;    // document's UrlRecord; frame id
constexpr uint16_t MSG_HEADER_LOADED = 0x8023;           // UrlRecord; -
constexpr uint16_t MSG_IMAGE_COUNTS_ALT = 0x8024;        // handled exactly like MSG_IMAGE_COUNTS
constexpr uint16_t MSG_IMAGE_COUNTS = 0x8025;            // UrlRecord; count << 16 | done (synchronous)
constexpr uint16_t MSG_MULTIPART_RELOAD = 0x802A;        // UrlRecord; -

// Printing: accepted, handled by hooks that do nothing.
constexpr uint16_t MSG_PRINT = 0x8030;
constexpr uint16_t MSG_PRINT_1 = 0x8031;
constexpr uint16_t MSG_PRINT_2 = 0x8032;
constexpr uint16_t MSG_PRINT_3 = 0x8033;

// Document and image events.
constexpr uint16_t MSG_URL_LOAD_STATUS = 0x8181;          // UrlRecord; new load status (0-7)
constexpr uint16_t MSG_FORMATTED_WHILE_LOADING = 0x8183;  // document's UrlRecord; 0
constexpr uint16_t MSG_REFRESH_TIMER = 0x8186;            // document's UrlRecord; frame word (delayed)
constexpr uint16_t MSG_IMAGE_ANIMATION = 0x8187;          // the image; 1 to force

// Redirects, multipart, scripts, history, status and message boxes.
constexpr uint16_t MSG_URL_MOVED = 0x8200;                // old UrlRecord; new UrlRecord
constexpr uint16_t MSG_INLINE_MULTIPART_RELOAD = 0x8201;  // UrlRecord; -
constexpr uint16_t MSG_HTTP_REQUEST_TIMER = 0x8204;       // request id; -  (delayed)
constexpr uint16_t MSG_COOKIES_STORED = 0x8206;           // -; -
constexpr uint16_t MSG_SCRIPT_TIMER = 0x8220;             // task id; -  (delayed)
constexpr uint16_t MSG_HISTORY_MOVE = 0x8221;             // -; steps
constexpr uint16_t MSG_ELEMENT_EVENT = 0x8222;            // the frames document; event sequence
constexpr uint16_t MSG_IMAGES_ARRIVED = 0x8223;           // the frames document; -
constexpr uint16_t MSG_UPDATE_STATUS = 0x8228;            // -; -
constexpr uint16_t MSG_SHOW_MESSAGE_BOX = 0x8229;         // request serial; 0  (handled in place)
constexpr uint16_t MSG_REPORT_PROGRESS = 0x822A;          // -; -

// Communication layers, name completion, SSL and multipart splitting (par1 the layer id).
constexpr uint16_t MSG_COMM_ERROR = 0x8230;  // layer id; error text id
constexpr uint16_t MSG_COMM_DATA_READY = 0x8231;
constexpr uint16_t MSG_COMM_CLOSED = 0x8232;
constexpr uint16_t MSG_COMM_CONNECTED = 0x8233;
constexpr uint16_t MSG_COMM_RECONNECT = 0x8238;  // reserved for a delayed connect retry
constexpr uint16_t MSG_HOST_ADDRESS_KNOWN = 0x8245;
constexpr uint16_t MSG_NAME_COMPLETED = 0x8246;
constexpr uint16_t MSG_HTTP_TUNNEL_DONE = 0x8248;  // request id; -
constexpr uint16_t MSG_SSL_START_HANDSHAKE = 0x8250;
constexpr uint16_t MSG_SSL_PROCESS_OUTGOING = 0x8251;
constexpr uint16_t MSG_SSL_PROCESS_INCOMING = 0x8252;
constexpr uint16_t MSG_SSL_DELIVER_DATA = 0x8254;
constexpr uint16_t MSG_SSL_PASS_DATA_UP = 0x8257;
constexpr uint16_t MSG_SSL_CLOSE = 0x8258;
constexpr uint16_t MSG_MULTIPART_NEW_PART = 0x8260;  // splitter id; -
constexpr uint16_t MSG_MULTIPART_PART_DATA = 0x8261;
constexpr uint16_t MSG_MULTIPART_END = 0x8262;
constexpr uint16_t MSG_COMM_PASS_ON = 0x8300;  // reserved: passed on by the FTP data connection

// Document-to-window events.
constexpr uint16_t MSG_SET_ZOOM = 0x8903;  // -; zoom (high half set) or zoom step
constexpr uint16_t MSG_RAISE_WINDOW = 0x89C2;
constexpr uint16_t MSG_FORMATTED_LOADED = 0x8C01;  // document's UrlRecord; 0

// Other names under which some components know these numbers.
constexpr uint16_t MSG_DOCUMENT_WRITE_CLOSED = MSG_PROCESS_WRITTEN_TEXT;
constexpr uint16_t MSG_FORMAT_CONTINUE = MSG_FORMATTED_WHILE_LOADING;
constexpr uint16_t MSG_META_REFRESH = MSG_REFRESH_TIMER;
constexpr uint16_t MSG_FORMAT_CONTINUE_LOADED = MSG_FORMATTED_LOADED;
// The counts a page posts when an inline load ends (its walk posts MSG_IMAGE_COUNTS).
constexpr uint16_t MSG_IMAGE_LOADED = MSG_IMAGE_COUNTS_ALT;
