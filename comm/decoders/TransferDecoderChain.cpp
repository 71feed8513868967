// comm/decoders/TransferDecoderChain.cpp
// The decoders of a "Transfer-Encoding" other than chunked, which a request reads its body through.
#include "comm/decoders/TransferDecoderChain.h"

#include "comm/decoders/ContentDecoder.h"

#include <new>

TransferDecoderChain::~TransferDecoderChain()
{
    m_decoders.Clear();
}

ContentDecoder* TransferDecoderChain::First() const
{
    return static_cast<ContentDecoder*>(m_decoders.First());
}

bool TransferDecoderChain::AddCoding(const char* name)
{
    return AddCoding(ContentDecoder::LookupCoding(name));
}

bool TransferDecoderChain::AddCoding(int coding)
{
    if (coding == kCodingIdentity || coding == kCodingChunked)
        return !Failed();
    // Codings are applied in the order named, so the last one named is removed first: it
    // goes to the end of the chain, next to the source.
    auto* decoder = new (std::nothrow) ContentDecoder(coding);
    if (!decoder)
        return false;
    decoder->AppendTo(&m_decoders);
    return !Failed();
}

size_t TransferDecoderChain::Read(char* out, size_t size, DecoderSource& source)
{
    return ContentDecoder::ReadFromSource(First(), out, size, &source);
}

bool TransferDecoderChain::Failed() const
{
    return ContentDecoder::ChainFailed(First());
}

bool TransferDecoderChain::Finished() const
{
    const ContentDecoder* first = First();
    return !first || first->IsFinished();
}
