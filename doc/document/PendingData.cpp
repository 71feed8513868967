// doc/document/PendingData.cpp
// The chunks of one buffer of script-written text.
#include "doc/document/PendingData.h"

#include "doc/document/PendingChunk.h"

// Stores text as a list of chunks that grows at the back and shrinks from either end. Append tops
// up the last chunk before opening another, and both removal methods delete whole chunks before
// trimming the one where the count runs out. No empty chunk is left behind, so HasData needs to
// look only at the first.
PendingData::~PendingData()
{
    m_chunks.Clear();
}

PendingChunk* PendingData::FirstChunk() const
{
    return static_cast<PendingChunk*>(m_chunks.First());
}

PendingChunk* PendingData::LastChunk() const
{
    return static_cast<PendingChunk*>(m_chunks.Last());
}

void PendingData::Append(const char* text, size_t length)
{
    if (!text)
        return;
    while (length > 0) {
        PendingChunk* last = LastChunk();
        if (!last || last->GetLength() == PendingChunk::kCapacity) {
            last = new PendingChunk;
            last->AppendTo(&m_chunks);
        }
        // The last chunk has room here, so each pass makes progress: 40000 bytes put into an empty
        // buffer become chunks of 32766 and 7234.
        const size_t taken = last->Append(text, length);
        text += taken;
        length -= taken;
    }
}

size_t PendingData::GetLength() const
{
    size_t total = 0;
    for (const PendingChunk* c = FirstChunk(); c; c = c->NextChunk())
        total += c->GetLength();
    return total;
}

void PendingData::Consume(size_t n)
{
    while (PendingChunk* first = FirstChunk()) {
        // A count equal to the chunk's length deletes the chunk instead of leaving it empty; a
        // count beyond the whole text just empties the buffer.
        if (n < first->GetLength()) {
            if (n > 0)
                first->Consume(n);
            return;
        }
        n -= first->GetLength();
        delete first;
    }
}

void PendingData::DropBack(size_t n)
{
    while (n > 0) {
        PendingChunk* last = LastChunk();
        if (!last)
            return;
        if (n < last->GetLength()) {
            last->DropBack(n);
            return;
        }
        n -= last->GetLength();
        delete last;
    }
}

const char* PendingData::GetFirst(size_t& length) const
{
    const PendingChunk* first = FirstChunk();
    length = first ? first->GetLength() : 0;
    return first ? first->GetData() : nullptr;
}

bool PendingData::HasData() const
{
    const PendingChunk* first = FirstChunk();
    return first && first->GetLength() > 0;
}

void PendingData::AppendFrom(PendingData& other)
{
    for (const PendingChunk* c = other.FirstChunk(); c; c = c->NextChunk())
        Append(c->GetData(), c->GetLength());
    other.m_chunks.Clear();
}
