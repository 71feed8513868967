// url/ConvertMimeMessage.cpp
// Showing a loaded mail message: its HTML page, or the message itself as plain text.
#include "url/ConvertMimeMessage.h"

#include "core/messages/MessageNumbers.h"
#include "core/viewers/ContentType.h"
#include "url/CacheStore.h"
#include "url/UrlLoadState.h"
#include "url/UrlRecord.h"

void ConvertMimeMessage(UrlLoadState* state)
{
    if (!state || !state->GetCurrentStore())
        return;
    UrlRecord* record = state->GetRecord();
    const bool wasVisited = record->VisitedTime() != 0;
    state->SetContentType(ContentHtml);
    // The type changes: the receivers are told of the headers again.
    state->SetHeadersAnnounced(false);
    // The message stays as the previous store while its page is made.
    state->SetCurrentStore(nullptr);
    // The message decoder writes the page into the new current store; without one, or
    // when it makes nothing, the message is shown as it is, as plain text.
    if (!state->GetCurrentStore()) {
        state->SetContentType(ContentText);
        state->RestorePreviousStore();
    } else {
        state->WriteDocumentDataFinished();
    }
    const quintptr par1 = reinterpret_cast<quintptr>(record);
    if (!state->GetInline() && !state->GetHeadersAnnounced()) {
        state->SetHeadersAnnounced(true);
        state->GetReceivers().BroadcastMessage(MSG_HEADER_LOADED, par1, wasVisited ? 0 : 1, 0, 0);
    }
    record->SetVisitedTime(true);
    if (!state->GetInline())
        state->GetReceivers().BroadcastMessage(MSG_URL_DATA_LOADED, par1, 0, 0, 0);
}
