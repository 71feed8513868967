// layout/images/UrlImage.h
// One entry of the per-address image cache: the address, its decoded image, its users and the reader kept between decode steps.
#pragma once

#include "core/containers/ListElement.h"
#include "layout/images/Image.h"
#include "url/registry/Url.h"

#include <memory>

class UrlDataReader;

// The image of one address. Its data is decoded a chunk at a time while it arrives; once the
// data was read to its end the image is complete with what decoded and is not decoded again
// until the cache resets it. While a reader is kept the address counts one user more, so
// that its stored data stays under the reader.
class UrlImage : public ListElement {
public:
    explicit UrlImage(const Url& url);
    ~UrlImage() override;

    const Url& GetUrl() const { return m_url; }
    const Image& GetImage() const { return m_image; }
    // Documents that hold the address as an inline image (never below 0).
    int GetUsers() const { return m_users; }
    void ChangeUsers(int count);
    bool HasReader() const { return m_reader != nullptr; }
    // More than 13 bytes were seen, or the data is complete.
    bool HeaderSeen() const { return m_headerSeen; }
    // The data was read to its end (or there was none to read).
    bool DataEnded() const { return m_ended; }

    // Decodes what arrived; true while the address still delivers data (call again later),
    // false when decoding ended or could not start. While the address loads one chunk is
    // decoded per call; a loaded address is decoded in one call.
    bool Decode();
    // Back to the empty image, so that the next decode starts anew; with dropReader the
    // reader of a running decode goes too (else an entry that is decoding keeps its image).
    void Reset(bool dropReader);

private:
    bool StartReader();
    // The reader goes, and with it the hold on the address's stored data.
    void DropReader();

    Url m_url;
    Image m_image;
    std::unique_ptr<UrlDataReader> m_reader;
    int m_users = 0;
    bool m_headerSeen = false;
    bool m_ended = false;
    bool m_restarted = false;
};
