// url/mime/ConvertMimeMessage.h
// Showing a loaded mail message: its HTML page, or the message itself as plain text.
#pragma once

class UrlLoadState;

// For a completely loaded message of a mail type: the decoded page becomes the load's data,
// the stored message staying as the previous store; when no page comes of it the message is
// shown as plain text. The decoder, with the addresses of the parts and their data, stays
// with the load. The main receivers are told of the headers (once) and of the data.
void ConvertMimeMessage(UrlLoadState* state);
