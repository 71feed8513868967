// ssl/connection/SSLConnectionBase.cpp
// Receiving and parsing records, opening and protecting them in steps, sending, and switching the protection.
#include "ssl/connection/SSLConnectionBase.h"

#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "ssl/connection/SSLConnectionState.h"
#include "ssl/connection/SSLDataChunk.h"
#include "ssl/connection/SSLDialogCounter.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/keys/SSLKeyManager.h"
#include "ssl/keys/SSLv3KeyManager.h"
#include "ssl/records/SSLRecord.h"
#include "ssl/records/SSLv2Record.h"
#include "ssl/sessions/SSLSessionCache.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Registered on both the own handler and the global one. The constructor passes the count 4 by
// hand, so a new message needs both places changed, and a case in ProcessMessage.
constexpr uint16_t kMessages[] = {MSG_SSL_PROCESS_OUTGOING, MSG_SSL_PROCESS_INCOMING, MSG_SSL_PASS_DATA_UP,
                                  MSG_SSL_DELIVER_DATA};
// The drain's first look, and the mark of the final one.
constexpr quintptr kDrainFirst = 2;
// ContinueDrain compares just the low byte of the step with this mark. The values 2 and 0 take the
// same path there.
constexpr quintptr kDrainFinal = 1;
// Stands in for a preference of 0. A preference of 1 still gives 1024 bytes.
constexpr uint32_t kSmallestBuffer = 4096;
constexpr uint32_t kLargestBuffer = 32768;
// Both this limit and kHeldBytes must be passed before RequestMoreData stops asking the layer
// above for data.
constexpr int kHeldChunks = 15;
constexpr uint32_t kHeldBytes = 65535;

// Takes the pointer by reference, so the owner's member is null afterwards and a second call does
// nothing.
void DeleteRecord(SSLRecord*& record)
{
    delete record;
    record = nullptr;
}

}  // namespace

// A port of 0 becomes 443. An alert raised in here does not stop construction, so the object
// exists with whatever parts could be set up.
SSLConnectionBase::SSLConnectionBase(MessageHandler* handler, ServerEntry* server, uint16_t port)
    : ProtocolLayer(handler, nullptr, nullptr),
      m_server(server),
      m_port(port ? port : 443)
{
    if (m_server)
        m_portState.Attach(SSLSessionCache::ForPort(*m_server, m_port));
    // Runs before the security manager is looked up. An alert raised here for lack of memory also
    // keeps the reference below from being taken.
    InitBuffers();
    // The states exist even when the security manager fails, so that every later step finds
    // them; the alert makes the connection fail at its first step.
    m_current = std::make_unique<SSLConnectionState>();
    // Collects the specs and versions of the next protection, which ChangeCipherState moves into
    // the current state one direction at a time.
    m_pending = std::make_unique<SSLConnectionState>();
    m_current->SetParent(this);
    m_pending->SetParent(this);
    // The readiness checks below apply to a manager created here; one that is already live is
    // taken as it is.
    SecurityManager* manager = SecurityManager::Live();
    if (!manager) {
        manager = SecurityManager::LiveOrCreate();
        if (!manager)
            RaiseAlert(511, 336);
        else if (!SSLGlobals::Ready())
            RaiseAlert(511, 848);
        else if (!manager->SettingsLoaded())
            RaiseAlert(511, 1104);
    }
    // m_security stays null after an alert, and the destructor releases it just when it is set, so
    // the reference count stays balanced.
    if (manager && !IsRaised()) {
        m_security = manager;
        m_security->AddReference();
    }
    // Record steps are posted to the global handler and drain looks to the own one, so both need
    // the callbacks. The test below avoids registering twice when they are the same handler.
    if (MessageHandler* own = GetMessageHandler())
        own->SetCallbackList(this, GetId(), kMessages, 4);
    if (MessageHandler* global = MessageHandler::Global(); global && global != GetMessageHandler())
        global->SetCallbackList(this, GetId(), kMessages, 4);
}

SSLConnectionBase::~SSLConnectionBase()
{
    // The records go first, while the states and the security manager's reference still exist.
    ClearQueues(true);
    if (m_security)
        m_security->Release();
    m_security = nullptr;
    if (MessageHandler* own = GetMessageHandler())
        own->RemoveCallbacks(this);
    if (MessageHandler* global = MessageHandler::Global())
        global->RemoveCallbacks(this);
    m_current.reset();
    m_pending.reset();
    m_portState.Detach();
}

// Puts the connection back to its start: no protection bits, no application data allowed, and
// reading off until Connected. Returns false, with an alert raised, when either buffer cannot be
// had.
bool SSLConnectionBase::InitBuffers()
{
    m_flagsA = kFirstData;
    m_flagsB = 0;
    const Prefs* prefs = SecurityPreferences::Get();
    // The preference counts kilobytes: the default 6 gives 6144 bytes, while 50 gives 51200 and is
    // cut to 32768.
    long kilobytes = prefs ? prefs->GetNetworkBufferSize() : 6;
    kilobytes = std::clamp<long>(kilobytes, 0, 9999);
    uint32_t capacity = static_cast<uint32_t>(kilobytes) * 1024;
    if (capacity == 0)
        capacity = kSmallestBuffer;
    if (capacity > kLargestBuffer)
        capacity = kLargestBuffer;
    // Buffers of the right size are kept over a repeated call. A failed allocation leaves the
    // capacity at 0, which differs from the wanted size, so the next call tries again.
    if (capacity != m_capacity || !m_raw || !m_outgoing) {
        m_raw.reset(new (std::nothrow) uint8_t[capacity + 1]);
        m_outgoing.reset(new (std::nothrow) uint8_t[capacity + 1]);
        m_capacity = (m_raw && m_outgoing) ? capacity : 0;
    }
    m_rawFill = 0;
    m_readPosition = 0;
    m_injectedLeft = 0;
    DeleteRecord(m_incoming);
    DeleteRecord(m_decrypting);
    DeleteRecord(m_outPlain);
    DeleteRecord(m_outProtected);
    DeleteRecord(m_sending);
    // Forgotten, not deleted: a record being dispatched belongs to ProcessRecord by then.
    m_dispatching = nullptr;
    if (m_capacity == 0) {
        RaiseAlert(511, 336);
        return false;
    }
    return true;
}

void SSLConnectionBase::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    // Handlers are shared between connections, so messages are told apart by the id that each post
    // in this class puts into par1.
    if (par1 != GetId())
        return;
    ProcessMessage(msg, par1, par2);
}

int SSLConnectionBase::Connected()
{
    // Until this is set ParseRecords cuts no records, and received bytes wait in m_raw.
    m_flagsA |= kReading;
    return 1;
}

void SSLConnectionBase::PostToGlobal(uint16_t msg)
{
    MessageHandler* global = MessageHandler::Global();
    PostMessage(global ? global : GetMessageHandler(), msg, GetId(), 0);
}

uint32_t SSLConnectionBase::RecordLimit() const
{
    // AssembleRecord gathers its data in m_outgoing, so a record may not be longer than that
    // buffer, whatever the protocol would allow.
    uint32_t limit = std::min(m_capacity, SSLRecord::kPlainMaximum);
    // SSL 2.0 records keep room for MAC and padding inside a three-byte header.
    if (SSLKeyManager* manager = m_current ? m_current->KeyManager() : nullptr) {
        SSLProtocolVersion version;
        manager->GetVersion(version);
        if (version.Major() < 3)
            limit = std::min(limit, SSLv2Record::kPlainLimit);
    }
    return limit;
}

// Tops up m_raw from the lower layer, cuts what it can into records and keeps the rest for the
// next call.
int SSLConnectionBase::ProcessReceivedData()
{
    // Dispatching a record can lead back here through ChangeCipherState. A nested run would move
    // the bytes of m_raw while the outer ParseRecords still points into them.
    if (m_flagsB & kInReceive)
        return 0;
    m_flagsB |= kInReceive;
    // A full buffer skips the read but not the parsing, which is what makes room again.
    if (m_raw && m_rawFill < m_capacity && !LowerClosed()) {
        const size_t got =
            ProtocolLayer::ReadData(reinterpret_cast<char*>(m_raw.get()) + m_rawFill, m_capacity - m_rawFill);
        m_rawFill += static_cast<uint32_t>(std::min<size_t>(got, m_capacity - m_rawFill));
    }
    // The unused tail moves to the front: with 6144 bytes held and 5000 used, 1144 are moved and
    // m_rawFill becomes 1144.
    const uint32_t used = ParseRecords(m_raw.get(), m_rawFill);
    if (used > 0 && used < m_rawFill)
        std::memmove(m_raw.get(), m_raw.get() + used, m_rawFill - used);
    m_rawFill -= used;
    m_flagsB &= static_cast<uint8_t>(~kInReceive);
    // At the end of the stream the layer above reads, and meets the close in ReadData.
    if (LowerClosed())
        CommLayer::ProcessReceivedData();
    return 1;
}

// Returns how many bytes were consumed, and the caller drops exactly those. While a dialog holds
// the connection it returns 0, so the bytes stay for a later call.
uint32_t SSLConnectionBase::ParseRecords(const uint8_t* data, uint32_t length)
{
    if (!data || length == 0 || SSLDialogCounter::Holding())
        return 0;
    const uint8_t* p = data;
    uint32_t left = length;
    // The very first bytes decide whether an SSL 2.0 start really got an SSL 2.0 answer. The flag
    // is cleared at once, so later data is not examined this way.
    if (m_flagsA & kFirstData) {
        m_flagsA &= static_cast<uint8_t>(~kFirstData);
        SSLKeyManager* manager = m_current->KeyManager();
        SSLProtocolVersion version;
        if (manager)
            manager->GetVersion(version);
        if (manager && version.Major() < 3) {
            if (p[0] >= 1 && p[0] <= 127) {
                // An SSL 2.0 style hello answered with an SSL 3.0/TLS record.
                SSLKeyManager* v3 = new (std::nothrow) SSLv3KeyManager();
                // Replaces the key manager before any record is created, because the manager
                // decides which record class parses the bytes.
                if (!v3) {
                    RaiseAlert(511, 336);
                    return 0;
                }
                m_current->SetKeyManager(v3);
                m_current->readVersion.Set(3, 0);
                m_current->writeVersion.Set(3, 0);
            } else if (length == 3 && p[0] == 0 && p[1] == 0) {
                // A bare SSL 2.0 error message without its record header.
                m_injected[0] = 0x80;
                // Together 0x80 0x03 form a two-byte SSL 2.0 header: the high bit marks the short
                // form and the other 15 bits give the length 3, the size of the message at hand.
                m_injected[1] = 0x03;
                m_injectedLeft = 2;
            }
        }
    }
    // Parsing stops behind a change cipher record, since the bytes after it belong to the new
    // protection. They stay in m_raw until ChangeCipherState(false) clears the flag.
    while ((left > 0 || m_injectedLeft > 0) && (m_flagsA & kReading) && !(m_flagsA & kChangeCipherReceived)) {
        if (!m_incoming) {
            SSLKeyManager* manager = m_current->KeyManager();
            m_incoming = manager ? manager->CreateRecord(ReadProtected() ? 2 : 0) : nullptr;
            if (!m_incoming) {
                RaiseAlert(511, 336);
                break;
            }
            m_incoming->SetParent(this);
            m_flagsA &= static_cast<uint8_t>(~kHeaderComplete);
        }
        if (m_injectedLeft > 0) {
            // Decode lowers the count it is given to what it left over. With 2 bytes left the
            // offset is 0, with 1 left it is 1. The position in the real data does not move here.
            uint32_t injected = m_injectedLeft;
            m_incoming->Decode(m_injected + (2 - m_injectedLeft), injected);
            m_injectedLeft = injected;
        } else {
            // A decoder that took nothing and is neither finished nor failed needs more bytes.
            // Without this break the loop would spin on the same input.
            const uint32_t before = left;
            p = m_incoming->Decode(p, left);
            if (left == before && !m_incoming->Finished() && !m_incoming->Error())
                break;
        }
        if (m_incoming->Error()) {
            // The record raised its alert up to this connection.
            DeleteRecord(m_incoming);
            break;
        }
        if (!m_incoming->Finished())
            continue;
        m_flagsA |= kHeaderComplete;
        // The member is emptied before the record is handed on, so a handler that clears the
        // queues or starts parsing anew does not meet this record again.
        SSLRecord* record = m_incoming;
        m_incoming = nullptr;
        // Another version than the expected one is put to AcceptRecordVersion, whose default
        // refuses; the refusal is a fatal illegal parameter alert.
        if (!(record->GetVersion() == m_current->readVersion) && !AcceptRecordVersion(*record)) {
            delete record;
            RaiseAlert(2, 47);
            break;
        }
        if (record->GetContentType() == 20)
            m_flagsA |= kChangeCipherReceived;
        if (!ReadProtected()) {
            // Clear records are counted too, because SSL 2.0 carries the count into the protected
            // phase. The count comes before the dispatch, which may replace and destroy this spec.
            SSLCipherSpec* spec = m_current->ReadSpec();
            spec->SetSequenceNumber(spec->SequenceNumber() + 1);
            DispatchRecord(record);
        } else {
            // Protected records wait in arrival order and are opened one at a time by
            // ProcessIncoming.
            record->AppendTo(&m_protected);
            ScheduleIncoming();
        }
    }
    return length - left;
}

// While the handler runs, m_dispatching keeps Closed and NothingPending from seeing an end.
// ProcessRecord takes the record, so it must not be touched afterwards.
void SSLConnectionBase::DispatchRecord(SSLRecord* record)
{
    record->SetDispatched(true);
    m_dispatching = record;
    ProcessRecord(record, record->GetContentType());
    m_dispatching = nullptr;
}

// Takes the next protected record in hand if none is, and posts a message unless one is under way.
// Calling it again is harmless, as the posted mark keeps it to one message.
void SSLConnectionBase::ScheduleIncoming()
{
    if (ReadProtected() && !m_decrypting) {
        if (ListElement* first = m_protected.First()) {
            m_decrypting = static_cast<SSLRecord*>(first);
            m_decrypting->Unlink();
            m_decrypting->BeginUnprotect();
        }
    }
    if (m_decrypting && !(m_flagsA & kIncomingPosted)) {
        m_flagsA |= kIncomingPosted;
        PostToGlobal(MSG_SSL_PROCESS_INCOMING);
    }
}

void SSLConnectionBase::ProcessIncoming()
{
    // Cleared first, so that ScheduleIncoming can post the next message from within this call.
    m_flagsA &= static_cast<uint8_t>(~kIncomingPosted);
    if (!ReadProtected() || !m_decrypting)
        return;
    // The steps of one record run in one message (a record is at most nine steps): a posted
    // message per 2048 bytes made the event loop's wake-ups cost more than the decryption.
    SSLRecord* plain = nullptr;
    do
        plain = m_decrypting->UnprotectStep(*m_current->ReadSpec(), kStepBytes);
    while (!plain && m_decrypting->Unprotecting());
    if (!plain && m_decrypting->Unprotecting()) {
        ScheduleIncoming();
        return;
    }
    // The protected record is finished with, whether it gave a plain record or failed.
    DeleteRecord(m_decrypting);
    if (!plain || plain->Error()) {
        // The alert went up the records to this connection.
        delete plain;
        // Level 1 is a warning and leaves the queue alone. After any other result the records
        // behind the failed one are dropped.
        if (Alert().level != 1)
            m_protected.Clear();
        return;
    }
    plain->SetParent(this);
    // The next record is begun after this one was handled, so a change of the read spec made by
    // the handler already applies to it.
    DispatchRecord(plain);
    ScheduleIncoming();
}

void SSLConnectionBase::ProcessMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    if (SSLDialogCounter::Holding()) {
        // Every message comes back later, the incoming step too: dropping it would leave its
        // posted mark set and the records behind it waiting for good.
        MessageHandler* global = MessageHandler::Global();
        // The same parameters are posted again every 500 ms until the dialog is gone.
        PostDelayedMessage(global ? global : GetMessageHandler(), msg, par1, par2, kDialogDelayMs);
        return;
    }
    switch (msg) {
    case MSG_SSL_PROCESS_OUTGOING:
        ProcessOutgoing(true);
        break;
    case MSG_SSL_PROCESS_INCOMING:
        // While this flag is set DeliverPlaintext just queues. The layer above is told once below,
        // after the step has ended.
        m_flagsA |= kInIncoming;
        ProcessIncoming();
        m_flagsA &= static_cast<uint8_t>(~kInIncoming);
        if (!m_plaintext.Empty())
            CommLayer::ProcessReceivedData();
        break;
    case MSG_SSL_PASS_DATA_UP:
        CommLayer::ProcessReceivedData();
        break;
    case MSG_SSL_DELIVER_DATA:
        ContinueDrain(par2);
        break;
    default:
        break;
    }
}

// Fills the buffer across record borders, with m_readPosition as the offset into the first record.
// With records of 100 and 50 bytes and a size of 120, the first is used up and deleted, and 20
// bytes of the second are copied, leaving the position at 20.
size_t SSLConnectionBase::ReadData(char* buffer, size_t size)
{
    size_t copied = 0;
    while (copied < size && !m_plaintext.Empty()) {
        SSLRecord* record = static_cast<SSLRecord*>(m_plaintext.First());
        const uint32_t available = record->Length() > m_readPosition ? record->Length() - m_readPosition : 0;
        const size_t count = std::min<size_t>(available, size - copied);
        if (count > 0)
            std::memcpy(buffer + copied, record->Bytes() + m_readPosition, count);
        copied += count;
        m_readPosition += static_cast<uint32_t>(count);
        // The loop takes the list's first element again each time, so it relies on a deleted
        // record leaving the list.
        if (m_readPosition >= record->Length()) {
            delete record;
            m_readPosition = 0;
        }
    }
    // With the lower layer open, a short or empty read is no end: the next protected record is
    // scheduled, and leftover data is announced again.
    if (!LowerClosed()) {
        if (!(m_flagsA & kIncomingPosted))
            ScheduleIncoming();
        if (!m_plaintext.Empty())
            PostMessage(HandlerOrGlobal(), MSG_SSL_PASS_DATA_UP, GetId(), 0);
        return copied;
    }
    // A half-received record does not count as pending here, since no more bytes can complete it;
    // ReportEndOfStream turns it into an error.
    if (!NothingPending(true)) {
        if (m_rawFill > 0 && !GetMessageHandler())
            Stop();
    } else {
        ReportEndOfStream();
    }
    if (!m_plaintext.Empty())
        PostMessage(HandlerOrGlobal(), MSG_SSL_PASS_DATA_UP, GetId(), 0);
    return copied;
}

void SSLConnectionBase::ReportEndOfStream()
{
    if (m_closeReported)
        return;
    // Set before the stop and the post, so that a call coming back in during either returns at
    // once.
    m_closeReported = true;
    m_draining = false;
    uint16_t msg = MSG_COMM_CLOSED;
    quintptr code = 0;
    if (m_incoming) {
        // The stream ended inside a record.
        DeleteRecord(m_incoming);
        msg = MSG_COMM_ERROR;
        code = kCloseInsideRecord;
    }
    if (!SSLDialogCounter::Holding())
        Stop();
    if (MessageHandler* handler = GetMessageHandler())
        PostMessage(handler, msg, GetId(), code);
}

void SSLConnectionBase::BeginDrain()
{
    if (m_draining || m_closeReported)
        return;
    m_draining = true;
    PostMessage(GetMessageHandler(), MSG_SSL_DELIVER_DATA, GetId(), kDrainFirst);
}

// Each look pushes data up and posts the next one. When nothing is left after the first look, the
// second comes 512 ms later with step 1 and reports the end; if data has turned up by then, the
// 128 ms looks go on.
void SSLConnectionBase::ContinueDrain(quintptr step)
{
    if (!m_draining || m_closeReported)
        return;
    if ((step & 0xFF) == kDrainFinal && NothingPending(true)) {
        // The layer above did not come to read the end: it is told now.
        ReportEndOfStream();
        return;
    }
    // Records a dialog kept unparsed are parsed now; the layer above reads what is there, and
    // reading the last of it reports the end.
    ProcessReceivedData();
    // With the lower layer closed, ProcessReceivedData has already told the layer above.
    if (!LowerClosed())
        CommLayer::ProcessReceivedData();
    // The layer above may have read the last data, and so reported the end, or ended the drain
    // during the calls above.
    if (!m_draining || m_closeReported)
        return;
    const bool nothing = NothingPending(true) && !(m_rawFill > 0 && (m_flagsA & kReading));
    PostDelayedMessage(GetMessageHandler(), MSG_SSL_DELIVER_DATA, GetId(), nothing ? kDrainFinal : 0,
                       nothing ? kDrainFinalMs : kDrainPendingMs);
}

bool SSLConnectionBase::Closed()
{
    // LowerClosed names the ProtocolLayer version explicitly, so it does not come back into this
    // override.
    if (!LowerClosed())
        return false;
    if (m_closeReported)
        return true;
    // A record cut off by the close never completes; anything else still goes up.
    return m_plaintext.Empty() && m_protected.Empty() && !m_decrypting && !m_dispatching &&
        !(m_rawFill > 0 && (m_flagsA & kReading));
}

// Leaves out the outgoing records in hand, which OutgoingEmpty looks at, and the raw bytes not yet
// parsed.
bool SSLConnectionBase::QueuesEmpty() const
{
    return m_plaintext.Empty() && m_protected.Empty() && m_applicationQueue.Empty() && m_handshakeQueue.Empty() &&
        !m_incoming && !m_decrypting && !m_dispatching;
}

// Can be true just after the lower layer has closed; an idle open connection gives false.
bool SSLConnectionBase::NothingPending(bool allowRecordInHand) const
{
    if (RetryRunning() || SSLDialogCounter::Holding())
        return false;
    return LowerClosed() && m_plaintext.Empty() && m_protected.Empty() && !m_decrypting && !m_dispatching &&
        (allowRecordInHand || !m_incoming);
}

void SSLConnectionBase::SendData(char* buffer, size_t length)
{
    QueueRecordData(23, buffer, static_cast<uint32_t>(std::min<size_t>(length, 0xFFFFFFFFu)));
}

// Owns the buffer from the start: it is freed here for empty input or when no chunk can be made,
// and otherwise goes with the chunk.
void SSLConnectionBase::QueueRecordData(uint32_t contentType, char* buffer, uint32_t length)
{
    if (!buffer || length == 0) {
        // An empty chunk would never leave the queue.
        delete[] buffer;
        return;
    }
    SSLDataChunk* chunk = new (std::nothrow) SSLDataChunk(contentType, buffer, length);
    if (!chunk) {
        delete[] buffer;
        RaiseAlert(511, 336);
        return;
    }
    switch (contentType) {
    case 23:
        chunk->AppendTo(&m_applicationQueue);
        break;
    case 20:
    case 22:
    case 509:
        chunk->AppendTo(&m_handshakeQueue);
        break;
    case 21: {
        // Alerts go before the handshake data, behind the alerts already queued.
        ListElement* e = m_handshakeQueue.First();
        // With alert, handshake, handshake queued, a new alert lands in second place, so alerts
        // keep their own order.
        while (e && static_cast<SSLDataChunk*>(e)->ContentType() == 21)
            e = e->NextElement();
        if (e)
            chunk->InsertBefore(e);
        else
            chunk->AppendTo(&m_handshakeQueue);
        break;
    }
    default:
        delete chunk;
        return;
    }
    KickOutgoing();
}

// Does nothing if a posted message will do the work anyway, and asks a running ProcessOutgoing for
// another round instead of nesting. Otherwise it runs at once, but without a protection step,
// which is left to posted messages.
void SSLConnectionBase::KickOutgoing()
{
    if (m_flagsA & kOutgoingPosted)
        return;
    if (m_inOutgoing) {
        m_kickAgain = true;
        return;
    }
    ProcessOutgoing(false);
}

void SSLConnectionBase::SetApplicationDataAllowed(bool allowed)
{
    if (allowed)
        m_flagsB |= kApplicationData;
    else
        m_flagsB &= static_cast<uint8_t>(~kApplicationData);
    // Application data queued before the permission has been waiting and gets its chance now.
    if (allowed)
        KickOutgoing();
}

void SSLConnectionBase::SendRecord()
{
    if (!m_sending)
        return;
    if (LowerClosed()) {
        DeleteRecord(m_sending);
        return;
    }
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> encoded(m_sending->EncodeToBuffer(size));
    // Gone before the data is passed down, so a call back into RequestMoreData from the lower
    // layer does not find and send the same record twice.
    DeleteRecord(m_sending);
    char* buffer = encoded ? new (std::nothrow) char[size] : nullptr;
    if (!buffer) {
        RaiseAlert(511, 336);
        return;
    }
    std::memcpy(buffer, encoded.get(), size);
    ProtocolLayer::SendData(buffer, size);
}

void SSLConnectionBase::RequestMoreData()
{
    if (m_flagsB & kApplicationData) {
        int chunks = 0;
        uint64_t bytes = 0;
        for (ListElement* e = m_applicationQueue.First(); e; e = e->NextElement()) {
            ++chunks;
            bytes += static_cast<SSLDataChunk*>(e)->Left();
        }
        // Sixteen chunks of 100 bytes still ask for more, as 1600 bytes are few; sixteen of 5000
        // make 80000 and hold the layer above back.
        if (!(chunks > kHeldChunks && bytes > kHeldBytes))
            CommLayer::RequestMoreData();
    }
    if (m_sending) {
        SendRecord();
        KickOutgoing();
    }
}

// Joins neighbouring chunks of one content type into a single record. Returns null for an empty
// queue or a failed record.
SSLRecord* SSLConnectionBase::AssembleRecord(LinkedList& queue)
{
    SSLDataChunk* first = static_cast<SSLDataChunk*>(queue.First());
    if (!first)
        return nullptr;
    // Kept in a variable because the first chunk may be deleted before the loop compares the next
    // one's type.
    const uint32_t type = first->ContentType();
    SSLKeyManager* manager = m_current->KeyManager();
    SSLRecord* record = manager ? manager->CreateRecord(0) : nullptr;
    if (!record) {
        RaiseAlert(511, 336);
        return nullptr;
    }
    record->SetParent(this);
    record->SetContentType(type);
    record->SetVersion(m_current->writeVersion);
    if (type == 509) {
        // An SSL 2.0 handshake message leaves alone and whole.
        record->AssignBytes(first->Unsent(), first->Left());
        delete first;
    } else {
        const uint32_t limit = RecordLimit();
        uint32_t fill = 0;
        for (SSLDataChunk* chunk = first; chunk && chunk->ContentType() == type && fill < limit;
             chunk = static_cast<SSLDataChunk*>(queue.First())) {
            // With a limit of 6144 and chunks of 5000 and 3000 bytes, the record takes 5000 and
            // 1144; the remaining 1856 stay queued for the next record.
            const uint32_t count = std::min(chunk->Left(), limit - fill);
            std::memcpy(m_outgoing.get() + fill, chunk->Unsent(), count);
            chunk->Take(count);
            fill += count;
            if (chunk->Left() == 0)
                delete chunk;
        }
        record->AssignBytes(m_outgoing.get(), fill);
    }
    if (record->Error() || record->Length() == 0) {
        delete record;
        return nullptr;
    }
    return record;
}

// A protected record moves from m_outPlain through m_outProtected to m_sending, one place for each
// stage, so records keep their order. A clear record goes straight to m_sending. Whatever is left
// at the end is carried on by one posted message.
void SSLConnectionBase::ProcessOutgoing(bool fromMessage)
{
    m_inOutgoing = true;
    do {
        m_kickAgain = false;
        if (fromMessage && WriteProtected() && m_outPlain) {
            SSLRecord* output = m_outPlain->ProtectStep(*m_current->WriteSpec(), kStepBytes);
            if (output) {
                output->SetParent(this);
                DeleteRecord(m_outPlain);
                // The protected copy replaces the plain record, which frees m_outPlain for the
                // next one.
                m_outProtected = output;
            } else if (!m_outPlain->Protecting()) {
                DeleteRecord(m_outPlain);
            }
        }
        // Extra rounds caused by a kick do no further protection step, which keeps the work per
        // message bounded.
        fromMessage = false;
        if (WriteProtected() && !m_sending && m_outProtected) {
            m_sending = m_outProtected;
            m_outProtected = nullptr;
        }
        // Once a change is on its way nothing new is assembled until the change cipher record has
        // left; otherwise later data would go out under the old spec.
        if (m_flagsA & kChangeCipherSending) {
            if (m_sending && (m_sending->GetContentType() == 20 || m_sending->GetContentType() == 509)) {
                SendRecord();
                ChangeCipherState(true);
            }
            if (m_flagsA & kChangeCipherSending)
                break;
        }
        // The continue goes to the m_kickAgain test at the loop's end, so without a kick the next
        // record waits for the posted message.
        if (!WriteProtected() && m_sending) {
            SendRecord();
            continue;
        }
        if (!WriteProtected() || (!m_outPlain && !m_outProtected)) {
            LinkedList* queue = nullptr;
            // Application data gets its turn when no alert or handshake data waits.
            if (!m_handshakeQueue.Empty())
                queue = &m_handshakeQueue;
            else if ((m_flagsB & kApplicationData) && !m_applicationQueue.Empty())
                queue = &m_applicationQueue;
            if (SSLRecord* record = queue ? AssembleRecord(*queue) : nullptr) {
                const bool change = record->GetContentType() == 20;
                if (!WriteProtected()) {
                    SendRecord();
                    m_sending = record;
                    SSLCipherSpec* spec = m_current->WriteSpec();
                    spec->SetSequenceNumber(spec->SequenceNumber() + 1);
                    // The change cipher record is already built and leaves in clear through the
                    // SendRecord below, so the spec can be switched before it is sent.
                    if (change) {
                        m_flagsA |= kChangeCipherSending;
                        ChangeCipherState(true);
                    }
                } else {
                    m_outPlain = record;
                    // Here the switch must wait: this record is still to be protected with the old
                    // spec, and the change happens above once it has been sent.
                    if (change)
                        m_flagsA |= kChangeCipherSending;
                    m_outPlain->BeginProtect();
                }
            }
        }
        SendRecord();
    } while (m_kickAgain);
    m_inOutgoing = false;
    m_flagsA &= static_cast<uint8_t>(~kOutgoingPosted);
    const bool more = m_outPlain || m_outProtected || m_sending || !m_handshakeQueue.Empty() ||
        ((m_flagsB & kApplicationData) && !m_applicationQueue.Empty());
    if (more) {
        m_flagsA |= kOutgoingPosted;
        PostToGlobal(MSG_SSL_PROCESS_OUTGOING);
    }
}

// Moves one direction's spec and version from the pending to the current state. A missing pending
// spec becomes an empty one without a cipher, which means clear records.
void SSLConnectionBase::ChangeCipherState(bool write)
{
    if (write) {
        m_flagsA |= kChangeCipherSending;
        // A record still being protected needs the old spec. The flag stays set, and
        // ProcessOutgoing calls again when the change cipher record has gone.
        if (m_outPlain)
            return;
    }
    std::unique_ptr<SSLCipherSpec> old = m_current->TakeSpec(write);
    // Read before the old spec is destroyed, as SSL 2.0 continues from it.
    const uint64_t sequence = old ? old->SequenceNumber() : 0;
    old.reset();
    std::unique_ptr<SSLCipherSpec> fresh = m_pending->TakeSpec(write);
    if (!fresh)
        fresh = std::make_unique<SSLCipherSpec>();
    const SSLProtocolVersion version = write ? m_pending->writeVersion : m_pending->readVersion;
    (write ? m_current->writeVersion : m_current->readVersion) = version;
    // Under SSL 2.0 the count goes on from the clear messages; otherwise it starts again.
    fresh->SetSequenceNumber(version.Major() < 3 ? sequence : 0);
    const bool protectedNow = fresh->Cipher() != nullptr;
    m_current->SetSpec(write, std::move(fresh));
    // The pending side gets an empty spec, so the next negotiation starts from nothing.
    m_pending->SetSpec(write, std::make_unique<SSLCipherSpec>());
    if (write) {
        m_flagsA &= static_cast<uint8_t>(~kChangeCipherSending);
        // The value 2 shifted by 3 is 0x10, inside the write mask 0x18; for reading, 2 shifted by
        // 1 is 0x04, inside 0x06. WriteProtected and ReadProtected test for anything but zero.
        m_flagsB = static_cast<uint8_t>((m_flagsB & ~kWriteProtectionMask) | (protectedNow ? 2 << 3 : 0));
        KickOutgoing();
    } else {
        m_flagsA &= static_cast<uint8_t>(~kChangeCipherReceived);
        m_flagsB = static_cast<uint8_t>((m_flagsB & ~kReadProtectionMask) | (protectedNow ? 2 << 1 : 0));
        // Bytes held back behind the change cipher record can be parsed now. If the switch came
        // from inside ParseRecords this call returns at once, and the running loop goes on by
        // itself.
        ProcessReceivedData();
    }
}

// Bytes in m_raw are not dropped. With the argument false, records already in hand in either
// direction go on.
void SSLConnectionBase::ClearQueues(bool dropRecordsInHand)
{
    m_plaintext.Clear();
    m_protected.Clear();
    m_applicationQueue.Clear();
    m_handshakeQueue.Clear();
    m_readPosition = 0;
    if (dropRecordsInHand) {
        DeleteRecord(m_incoming);
        DeleteRecord(m_decrypting);
        DeleteRecord(m_outPlain);
        DeleteRecord(m_outProtected);
        DeleteRecord(m_sending);
        m_dispatching = nullptr;
    }
}

// Takes the record. Empty ones are deleted here, so the layer above is not called for nothing.
void SSLConnectionBase::DeliverPlaintext(SSLRecord* record)
{
    if (!record)
        return;
    if (record->Length() == 0) {
        delete record;
        return;
    }
    record->AppendTo(&m_plaintext);
    if (!(m_flagsA & kInIncoming))
        CommLayer::ProcessReceivedData();
}
