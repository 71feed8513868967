// layout/images/ImageRep.cpp
// Decoding into frames, the consumer calls, shown uses, animation messages and drawing of one shared image.
#include "layout/images/ImageRep.h"

#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "layout/devices/OutputDevice.h"
#include "layout/images/ImageFrame.h"
#include "layout/images/decoders/ImageDecoder.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <QPainter>

#include <algorithm>

namespace {

// Drives the decoding of one image and its animation. Decode feeds bytes to the decoder, whose
// reports open, fill and close the frame that m_decoding points at. Animation turns on
// m_nextFrame: AddListener posts a window's first message, ShowFrame posts the following ones, and
// Resume restarts an animation that ran out of finished frames, which -1 marks.
constexpr int kGifContentType = 6;

}  // namespace

ImageRep::ImageRep() = default;

ImageRep::~ImageRep()
{
    // Pending animation messages name this image's record: they go with it.
    while (!m_listeners.empty())
        RemoveListener(m_listeners.front().handler);
    m_decoder.reset();
}

void ImageRep::SetUrl(const Url& url)
{
    m_url = std::make_unique<Url>(url);
}

ImageFrame* ImageRep::GetFrame(int n) const
{
    return n >= 0 && n < static_cast<int>(m_frames.size()) ? m_frames[static_cast<size_t>(n)].get() : nullptr;
}

// ---- decoding

void ImageRep::EndDecoding()
{
    if (m_decoder) {
        m_format = m_decoder->FormatName();
        // A frame still reading the decoder's pixels takes its own copy before they go.
        for (auto& frame : m_frames) {
            if (frame->IsBorrowed())
                frame->SetImage(m_decoder->Image(), false);
        }
        m_decoder.reset();
    }
    m_decoded = true;
    m_decoding = nullptr;
    m_inProgress = false;
}

size_t ImageRep::Decode(const char* data, size_t length, bool more)
{
    // Once decoding ended, by success or failure, further data is dropped and reported as fully
    // consumed.
    if (m_decoded && m_started)
        return 0;
    if (!m_decoder) {
        m_decoded = false;
        m_started = true;
        m_decoder = std::make_unique<ImageDecoder>(this);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data ? data : "");
    size_t left = data ? length : 0;
    for (;;) {
        const long used = m_decoder->Decode(bytes, left, !more);
        m_format = m_decoder->FormatName();
        // Rows arrived: the frame shows the decoder's pixels as far as they go.
        if (m_inProgress && m_decoding) {
            m_decoding->SetImage(m_decoder->Image(), true);
        }
        // The decoder can call End during the Decode call above, so m_decoded may have turned true
        // since the loop began. A negative count means failure.
        if (used < 0 || m_decoded) {
            EndDecoding();
            return 0;
        }
        // Clamped so that a count above what was offered can't wrap the unsigned remainder.
        const size_t consumed = std::min(static_cast<size_t>(used), left);
        bytes += consumed;
        left -= consumed;
        // No progress or no bytes left stops the loop. If 60 of 100 bytes are consumed and then
        // none, the caller gets 40 back and offers them again with the next block.
        if (consumed == 0 || left == 0) {
            if (more)
                return left;
            m_decoder->Finish();
            if (m_inProgress && m_decoding)
                m_decoding->SetImage(m_decoder->Image(), true);
            EndDecoding();
            return 0;
        }
    }
}

// ---- consumer calls

ImageFrame* ImageRep::StartFrame()
{
    // Changed and SetFramePeriod both come here: the first report opens the frame, later ones
    // reuse it until FrameDone. The raw pointer survives growth of m_frames because the vector
    // holds unique_ptrs.
    if (!m_decoding) {
        m_frames.push_back(std::make_unique<ImageFrame>());
        m_decoding = m_frames.back().get();
    }
    return m_decoding;
}

void ImageRep::End()
{
    m_decoded = true;
}

void ImageRep::Changed(int, int y1, int, int y2)
{
    StartFrame();
    m_inProgress = true;
    // Both rows are included: 4 to 7 counts as 4 rows.
    if (y2 >= y1)
        m_changedRows += static_cast<long long>(y2) - y1 + 1;
}

void ImageRep::FrameDone()
{
    if (m_decoding) {
        m_inProgress = false;
        // No longer borrowed, so the finished frame does not depend on the decoder's buffer
        // staying in place.
        if (m_decoder)
            m_decoding->SetImage(m_decoder->Image(), false);
        m_decoding = nullptr;
        // Runs before the count goes up, so it passes this frame's index: when the second frame
        // completes, m_frameCount is still 1.
        Resume(m_frameCount);
        ++m_frameCount;
    }
    m_decoding = nullptr;
}

void ImageRep::SetLooping(int loops)
{
    m_loopCount = std::max(0, loops);
}

void ImageRep::SetFramePeriod(int milliseconds)
{
    StartFrame()->SetDelay(std::max(0, milliseconds));
}

void ImageRep::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

// ---- shown uses and animation

bool ImageRep::IsGif() const
{
    return m_url && m_url->GetRep() && m_url->GetRep()->GetContentType() == kGifContentType;
}

quintptr ImageRep::AnimationRecord() const
{
    UrlRecord* record = m_url ? m_url->GetRep() : nullptr;
    // Follows the address to the record it finally moved to. Posting and removing must pass the
    // same value, or a pending message is not found.
    return Par(record ? record->GetRep(true) : nullptr);
}

std::vector<ImageRep::Listener>::iterator ImageRep::FindListener(const MessageHandler* handler)
{
    return std::find_if(m_listeners.begin(), m_listeners.end(),
                        [handler](const Listener& l) { return l.handler == handler; });
}

int ImageRep::GetListenerLoops(const MessageHandler* handler) const
{
    for (const Listener& l : m_listeners) {
        if (l.handler == handler)
            return l.loops;
    }
    return -1;
}

void ImageRep::IncShown(MessageHandler* listener)
{
    // The first shown use rewinds the animation; later ones join it where it stands.
    if (m_shownCount == 0) {
        m_currentFrame = 0;
        m_nextFrame = 1;
    }
    ++m_shownCount;
    // A loop count still at -1 becomes 0, which loops for ever.
    if (listener && IsGif())
        AddListener(listener, std::max(0, m_loopCount));
}

void ImageRep::DecShown(MessageHandler* listener)
{
    if (m_shownCount <= 0)
        return;
    --m_shownCount;
    if (listener && IsGif())
        RemoveListener(listener);
}

void ImageRep::AddListener(MessageHandler* handler, int loops)
{
    if (!handler)
        return;
    auto found = FindListener(handler);
    if (found == m_listeners.end()) {
        m_listeners.push_back(Listener {handler, loops, 1});
        found = m_listeners.end() - 1;
    } else {
        ++found->uses;
    }
    // Only a handler's first use posts, so a window shown twice does not get two chains of
    // messages. With fewer than two frames, m_nextFrame goes to -1 and Resume starts the animation
    // when a later frame completes.
    if (m_url && found->uses == 1 && m_frameCount > 1 && m_nextFrame >= 0) {
        const ImageFrame* current = GetFrame(m_currentFrame);
        PostDelayedMessage(handler, MSG_IMAGE_ANIMATION, AnimationRecord(), static_cast<quintptr>(m_nextFrame),
                           current ? current->GetDelay() : 0);
    } else if (!(m_url && m_frameCount > 1)) {
        m_nextFrame = -1;
    }
}

void ImageRep::RemoveListener(MessageHandler* handler)
{
    auto found = FindListener(handler);
    if (found == m_listeners.end())
        return;
    if (--found->uses > 0)
        return;
    // The pending message was posted with m_nextFrame, so the same number takes it back.
    if (m_nextFrame >= 0)
        RemoveDelayedMessages(handler, MSG_IMAGE_ANIMATION, AnimationRecord(), static_cast<quintptr>(m_nextFrame));
    m_listeners.erase(found);
}

void ImageRep::PostToListeners(int delay)
{
    for (const Listener& l : m_listeners)
        PostDelayedMessage(l.handler, MSG_IMAGE_ANIMATION, AnimationRecord(), static_cast<quintptr>(m_nextFrame),
                           delay);
}

void ImageRep::Resume(int frame)
{
    // Acts only when the animation waits at -1. Frame 0 needs no message, as showing starts with
    // it.
    if (!m_url || m_nextFrame != -1 || frame == 0 || m_listeners.empty())
        return;
    m_nextFrame = frame;
    for (const Listener& l : m_listeners)
        PostMessage(l.handler, MSG_IMAGE_ANIMATION, AnimationRecord(), static_cast<quintptr>(frame));
}

void ImageRep::ShowFrame(OutputDevice* device, int x, int y, int width, int height, int frame)
{
    const ImageFrame* shown = GetFrame(frame);
    if (!shown || !shown->HasImage()) {
        // The animation has caught up with the decoder; -1 lets Resume continue it when the next
        // frame completes.
        m_nextFrame = -1;
        return;
    }
    if (device)
        device->Update(x, y, width, height);
    // Several windows may ask for the same frame. The first advances the animation; the others
    // only repaint, since posting again would multiply the messages.
    if (frame == m_currentFrame)
        return;
    m_currentFrame = frame;
    // With 3 frames held and decoding over, frame 2 wraps to 0. While decoding still runs, the
    // next frame is 3, which may not exist yet.
    if (frame == GetHeldFrameCount() - 1 && m_decoded) {
        m_nextFrame = 0;
        // A window whose loops are used up stops animating; the last frame stays.
        for (size_t i = 0; i < m_listeners.size();) {
            Listener& l = m_listeners[i];
            // A count of 2 drops to 1 at the first wrap, and the listener goes at the second; 0 is
            // never counted down. Erasing moves the next listener to index i, so i stays.
            if (l.loops > 0 && --l.loops == 0) {
                m_listeners.erase(m_listeners.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
    } else {
        m_nextFrame = frame + 1;
    }
    PostToListeners(shown->GetDelay());
}

// ---- drawing

void ImageRep::Draw(QPainter* painter, int x, int y, int width, int height, bool tiled, int areaX, int areaY,
                    int areaWidth, int areaHeight)
{
    if (!painter || !painter->isActive() || width <= 0 || height <= 0)
        return;
    ImageFrame* frame = GetFrame(m_currentFrame);
    if (!frame || !frame->HasImage())
        frame = GetFrame(0);
    if (!frame || !frame->HasImage())
        return;
    const QPixmap& pixmap = frame->GetScaledPixmap(width, height);
    if (pixmap.isNull())
        return;
    if (tiled) {
        // The second remainder keeps the offset within the tile when the area starts left of x:
        // areaX 0, x 30 and width 100 give -30, then 70.
        const int ox = ((areaX - x) % width + width) % width;
        const int oy = ((areaY - y) % height + height) % height;
        painter->drawTiledPixmap(QRect(areaX, areaY, areaWidth, areaHeight), pixmap, QPoint(ox, oy));
    } else {
        painter->drawPixmap(x, y, pixmap);
    }
}

QPixmap ImageRep::GetPixmap()
{
    ImageFrame* frame = GetFrame(m_currentFrame);
    if (!frame || !frame->HasImage())
        return QPixmap();
    return frame->GetScaledPixmap(frame->GetImage().width(), frame->GetImage().height());
}
