// layout/images/decoders/JpegFormat.cpp
// Driving libjpeg over data that arrives in pieces: header, rows, output passes, end.
#include "layout/images/decoders/JpegFormat.h"

#include "layout/images/decoders/ImageConsumer.h"

#include <QImage>

namespace {

void InitSource(j_decompress_ptr)
{
}

void TermSource(j_decompress_ptr)
{
}

// The data arrives by further calls: suspend.
boolean FillInputBuffer(j_decompress_ptr)
{
    return FALSE;
}

// A skip may reach past the piece at hand: with 100 bytes left and a count of 250 the buffer is
// emptied and 150 go into `skip`, which Decode drops from the following pieces before libjpeg sees
// them.
void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    // The cast holds because `manager` is the first member of Source; the same goes for Error in
    // ErrorExit.
    auto* source = reinterpret_cast<JpegFormat::Source*>(info->src);
    const size_t n = static_cast<size_t>(count);
    if (n >= source->manager.bytes_in_buffer) {
        source->skip += n - source->manager.bytes_in_buffer;
        source->manager.next_input_byte += source->manager.bytes_in_buffer;
        source->manager.bytes_in_buffer = 0;
    } else {
        source->manager.next_input_byte += n;
        source->manager.bytes_in_buffer -= n;
    }
}

// Back to the decode call, never into libjpeg again.
void ErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegFormat::Error*>(info->err);
    error->failed = true;
    // The jump lands in whichever setjmp was armed last: Decode's own while the decompressor is
    // being created, RunSteps' afterwards.
    longjmp(error->jump, 1);
}

// No text is printed.
void EmitMessage(j_common_ptr, int)
{
}

void OutputMessage(j_common_ptr)
{
}

void FormatMessage(j_common_ptr, char* buffer)
{
    if (buffer)
        buffer[0] = '\0';
}

void ResetErrorManager(j_common_ptr)
{
}

}  // namespace

JpegFormat::JpegFormat()
{
    m_source.manager = {};
    m_error.manager = {};
}

JpegFormat::~JpegFormat()
{
    if (m_info) {
        jpeg_destroy_decompress(m_info);
        delete m_info;
        m_info = nullptr;
    }
}

void JpegFormat::Release(ImageConsumer* consumer)
{
    if (m_info) {
        jpeg_destroy_decompress(m_info);
        delete m_info;
        m_info = nullptr;
    }
    // The state check lets End reach the consumer once only, although success and failure both
    // come through here.
    if (m_state != Finished) {
        m_state = Finished;
        consumer->End();
    }
}

// Arms the jump anew for each piece, because jumping into a frame that has already returned is
// undefined. Being a function of its own, it also keeps Decode's locals out of the setjmp frame,
// so their values stay reliable after an error.
int JpegFormat::RunSteps(JpegFormat* self, QImage& image, ImageConsumer* consumer)
{
    if (setjmp(self->m_error.jump))
        return -1;
    return self->Steps(image, consumer);
}

long JpegFormat::Decode(QImage& image, ImageConsumer* consumer, const unsigned char* data, size_t length)
{
    if (m_state == Finished)
        return 0;
    if (!m_info) {
        m_info = new jpeg_decompress_struct();
        // jpeg_std_error fills in the whole manager, so the replacements have to follow it. The
        // error manager must be in place before jpeg_create_decompress, which can already fail.
        m_info->err = jpeg_std_error(&m_error.manager);
        m_error.manager.error_exit = ErrorExit;
        m_error.manager.emit_message = EmitMessage;
        m_error.manager.output_message = OutputMessage;
        m_error.manager.format_message = FormatMessage;
        m_error.manager.reset_error_mgr = ResetErrorManager;
        if (setjmp(m_error.jump)) {
            Release(consumer);
            return -1;
        }
        jpeg_create_decompress(m_info);
        m_source.manager.init_source = InitSource;
        m_source.manager.fill_input_buffer = FillInputBuffer;
        m_source.manager.skip_input_data = SkipInputData;
        m_source.manager.resync_to_restart = jpeg_resync_to_restart;
        m_source.manager.term_source = TermSource;
        // Set after creation, since jpeg_create_decompress clears the structure apart from its
        // error manager and client data.
        m_info->src = &m_source.manager;
    }
    if (m_error.failed) {
        Release(consumer);
        return -1;
    }
    size_t offset = 0;
    // With 150 bytes to skip, a piece of 100 is consumed whole and leaves 50; a next piece of 80
    // then reaches libjpeg from offset 50.
    if (m_source.skip > 0) {
        if (m_source.skip >= length) {
            m_source.skip -= length;
            return static_cast<long>(length);
        }
        offset = m_source.skip;
        m_source.skip = 0;
    }
    m_source.manager.next_input_byte = data + offset;
    m_source.manager.bytes_in_buffer = length - offset;
    const int result = RunSteps(this, image, consumer);
    // When libjpeg suspends, it leaves the bytes it could not use yet in the buffer. They count as
    // not consumed: a piece of 4096 with 100 left answers 3996, and the caller offers those 100
    // again in front of new data.
    const size_t left = m_source.manager.bytes_in_buffer;
    // The pieces' memory is the caller's: libjpeg never keeps a pointer into it.
    m_source.manager.next_input_byte = nullptr;
    m_source.manager.bytes_in_buffer = 0;
    if (result < 0) {
        Release(consumer);
        return -1;
    }
    if (result > 0) {
        // Must come before Release, which sends End.
        consumer->FrameDone();
        Release(consumer);
        return 0;
    }
    return static_cast<long>(length - left);
}

int JpegFormat::ReadRows(QImage& image, ImageConsumer* consumer)
{
    jpeg_decompress_struct* d = m_info;
    // libjpeg keeps the row position across suspensions, so a later call carries on at the row
    // where the previous one stopped and reports just the rows it added.
    const int first = static_cast<int>(d->output_scanline);
    while (d->output_scanline < d->output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(d->output_scanline));
        if (jpeg_read_scanlines(d, &row, 1) != 1)
            break;
    }
    const int last = static_cast<int>(d->output_scanline) - 1;
    if (last >= first)
        consumer->Changed(0, first, image.width() - 1, last);
    return d->output_scanline >= d->output_height ? 1 : 0;
}

int JpegFormat::Steps(QImage& image, ImageConsumer* consumer)
{
    jpeg_decompress_struct* d = m_info;
    if (m_state == ReadingHeader) {
        const int header = jpeg_read_header(d, TRUE);
        if (header == JPEG_SUSPENDED)
            return 0;
        if (header != JPEG_HEADER_OK)
            return -1;
        if ((d->num_components != 1 && d->num_components != 3) || !IsAcceptedSize(d->image_width, d->image_height))
            return -1;
        // Rows go straight into the image's 32-bit pixels (blue, green, red, opaque filler).
        d->out_color_space = JCS_EXT_BGRX;
        // Buffered-image mode has to be chosen between reading the header and
        // jpeg_start_decompress.
        m_buffered = jpeg_has_multiple_scans(d);
        d->buffered_image = m_buffered ? TRUE : FALSE;
        image = NewImage(static_cast<int>(d->image_width), static_cast<int>(d->image_height), QImage::Format_RGB32);
        if (image.isNull())
            return -1;
        consumer->SetSize(image.width(), image.height());
        m_state = Starting;
    }
    if (m_state == Starting) {
        // On suspension the state stays Starting, so the next piece retries this call without
        // reading the header or creating the image again.
        if (!jpeg_start_decompress(d))
            return 0;
        // libjpeg writes rows straight into the scan lines; any other size or pixel width would
        // run past them or leave gaps.
        if (d->output_width != static_cast<JDIMENSION>(image.width()) ||
            d->output_height != static_cast<JDIMENSION>(image.height()) || d->output_components != 4)
            return -1;
        m_state = Decoding;
    }
    if (!m_buffered)
        return ReadRows(image, consumer);

    for (int step = 0; step < 8; ++step) {
        if (m_closing) {
            // Closing a pass may have to read on to the next scan and so suspend; m_closing stays
            // set and the next piece tries again.
            if (!jpeg_finish_output(d))
                return 0;
            m_closing = false;
            m_passOpen = false;
            if (m_finalPass)
                return 1;
        }
        int consumed = 0;
        // All available input is taken in before any output, so that a new pass shows the newest
        // scan that has begun.
        do {
            consumed = jpeg_consume_input(d);
        } while (consumed != JPEG_SUSPENDED && consumed != JPEG_REACHED_EOI);
        const bool complete = jpeg_input_complete(d);
        if (m_passOpen && complete && !m_finalPass) {
            // The data is all there: the pass gives way to the last one.
            m_closing = true;
            continue;
        }
        if (!m_passOpen) {
            // Before the data is complete, a pass opens only for a scan newer than the last one
            // shown: with m_lastScan at 3, input_scan_number must reach 4. Complete data bypasses
            // both this test and the pass limit, so the final pass is not held back.
            if (complete) {
                m_finalPass = true;
            } else if (m_passes >= kMaxPasses || d->input_scan_number <= m_lastScan) {
                return 0;
            }
            if (!jpeg_start_output(d, d->input_scan_number))
                return 0;
            m_passOpen = true;
            m_lastScan = d->input_scan_number;
            ++m_passes;
        }
        // A suspended pass stays open and goes on from its current row with the next piece, unless
        // the data has become complete by then and the final pass replaces it.
        if (ReadRows(image, consumer) == 0)
            return 0;
        m_closing = true;
    }
    return 0;
}
