// layout/images/UrlImage.cpp
// One entry of the per-address image cache: the address, its decoded image, its users and the reader kept between decode steps.
#include "layout/images/UrlImage.h"

#include "layout/images/ImageRep.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlServices.h"

#include <algorithm>

namespace {

// The bytes an image's first look needs before its header counts as seen.
constexpr size_t kHeaderBytes = 13;

}  // namespace

UrlImage::UrlImage(const Url& url) : m_url(url)
{
}

UrlImage::~UrlImage()
{
    DropReader();
}

void UrlImage::DropReader()
{
    if (!m_reader)
        return;
    m_reader.reset();
    if (UrlRecord* record = m_url.GetRep())
        record->DecUsed(1, false);
}

void UrlImage::ChangeUsers(int count)
{
    const long long users = static_cast<long long>(m_users) + count;
    m_users = static_cast<int>(std::clamp<long long>(users, 0, INT32_MAX));
}

void UrlImage::Reset(bool dropReader)
{
    if (!m_reader || dropReader) {
        m_image = Image();
        m_ended = false;
        m_headerSeen = false;
        m_restarted = false;
    }
    if (dropReader)
        DropReader();
}

bool UrlImage::StartReader()
{
    UrlRecord* record = m_url.GetRep();
    UrlLoadState* state = record ? record->GetLoadState() : nullptr;
    if (!state)
        return false;
    // An address that is not an image keeps the empty image and is not read.
    if (m_image.IsEmpty()) {
        if (!IsImageContentType(record->GetContentType()))
            return false;
        m_image = Image::CreateForUrl(m_url);
        m_restarted = false;
    } else {
        // Decoding starts again from the start of the data, all of it in this call.
        m_restarted = true;
    }
    UrlDataReader* reader = state->CreateDataReader(nullptr, false);
    if (!reader)
        return false;
    m_reader.reset(reader);
    record->IncUsed(1);
    return true;
}

bool UrlImage::Decode()
{
    UrlRecord* record = m_url.GetRep();
    if (!record || UrlRecord::IsEmptyRecord(record))
        return false;
    // A moved address's data is its redirect response: the target decodes under its own entry.
    if (record->GetRep(true) != record || record->IsRedirect())
        return true;
    if (!m_reader) {
        if (m_ended)
            return false;
        const int status = record->GetLoadStatus(false);
        if (!StartReader()) {
            // Nothing to read yet, or nothing that is an image: a load that is over ends it.
            if (status != URL_LOADING && !m_image.IsEmpty())
                m_ended = true;
            return status == URL_LOADING;
        }
    }
    // The entry stays while its rep decodes, whatever a purge inside the decode decides.
    ChangeUsers(1);
    bool again = true;
    for (int rounds = 0; rounds < 1 << 16; ++rounds) {
        bool more = false;
        const size_t length = m_reader->ReadData(more);
        const char* data = m_reader->GetBuffer();
        const bool loading = record->GetLoadStatus(false) == URL_LOADING;
        const bool moreToCome = more || loading;
        if (length == 0 && moreToCome)
            break;
        if (length > kHeaderBytes || !moreToCome)
            m_headerSeen = true;
        const size_t left =
            std::min(m_image.Rep()->Decode(data ? data : "", data ? length : 0, moreToCome), data ? length : 0);
        const size_t used = (data ? length : 0) - left;
        m_reader->ConsumeData(used);
        if (!moreToCome) {
            again = false;
            break;
        }
        if (used == 0) {
            if (loading)
                break;
            // The decoder wants more than the reader holds and nothing more comes: the end.
            m_image.Rep()->Decode(data ? data : "", data ? length : 0, false);
            again = false;
            break;
        }
        if (loading && !m_restarted)
            break;
    }
    ChangeUsers(-1);
    if (!again) {
        DropReader();
        m_ended = true;
        m_restarted = false;
    }
    return again;
}
