// url/mime/MimeDecoderPage.cpp
// The HTML page of a decoded mail message: header block, inline parts and the list of attachments.
#include "url/mime/MimeDecoder.h"

#include "url/mime/MimeHeader.h"
#include "url/mime/MimePartStore.h"
#include "url/names/TextToHtml.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds the HTML page of an already decoded part tree and writes it into a target address through
// the part store. WriteHtml calls itself for nested parts: one pass shows what can stand in place,
// and a second lists what is left as links. The written mark on each part ties the passes
// together, so the first must set it before the second reads it. The found pointer is handed down
// unchanged, which limits embedded sound to one per page. Text that comes from the message is
// escaped before it is joined with markup, except HTML bodies, which go out as they are.
constexpr size_t kReadBlock = 28000;

// Writes the pieces through the decoder's store into the target.
class PageWriter {
public:
    PageWriter(MimeDecoder* decoder, const Url& target) : m_store(decoder->GetStore()), m_target(target) {}

    void Text(const std::string& text)
    {
        if (m_store && !text.empty())
            m_store->WriteData(m_target, text.data(), text.size());
    }
    void Text(const char* text)
    {
        if (m_store)
            m_store->WriteText(m_target, text);
    }
    // One line of the page made from a format of its own and outside texts (escaped by the
    // caller). The buffer grows to the line, so that no entry is cut.
    [[gnu::format(printf, 2, 3)]] void Formatted(const char* format, ...)
    {
        // Leaves before va_start, so the early return has no va_end to match.
        if (!m_store)
            return;
        va_list args;
        va_start(args, format);
        // Measuring uses up an argument list, so it runs on a copy and the original stays fresh
        // for the real write.
        va_list measure;
        va_copy(measure, args);
        const int needed = std::vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        // The measured length leaves out the terminating zero: a line of 120 characters needs 121
        // bytes. The buffer never shrinks, so later lines of the same writer reuse it.
        if (needed >= 0 && m_buffer.size() < static_cast<size_t>(needed) + 1)
            m_buffer.resize(static_cast<size_t>(needed) + 1);
        // Still empty when the first measurement failed; then nothing is written.
        if (!m_buffer.empty())
            m_store->WriteFormattedV(m_target, m_buffer.data(), m_buffer.size(), format, args);
        va_end(args);
    }

private:
    MimePartStore* m_store;
    // Held by reference, so the target must outlive the writer; the writers here are locals of
    // calls that receive the target.
    const Url& m_target;
    std::vector<char> m_buffer;
};

// Null and an empty text both become an empty string. A caller that must tell them apart has to
// test the pointer itself.
std::string Escaped(const char* text)
{
    return text ? EscapeHtml(text) : std::string();
}

// The part's address as shown and linked: its masked printable name, escaped.
std::string AddressText(const MimeDecoder* part)
{
    const Url& url = part->GetPartUrl();
    if (url.IsEmpty())
        return std::string();
    return EscapeHtml(url.Name(URL_NAME_MASKED));
}

// Only plain text and HTML count. A part of kind kText is not shown in place and ends up as a
// link.
bool IsText(const MimeDecoder* part)
{
    return part->GetKind() == MimeDecoder::kTextPlain || part->GetKind() == MimeDecoder::kTextHtml;
}

// Narrower than the kinds that may hold parts: kMessage and kApplicationMime are left out, so
// WriteHtml treats them as single parts.
bool IsMultipartKind(int kind)
{
    return kind == MimeDecoder::kAlternative || kind == MimeDecoder::kMultipart;
}

// A text or HTML part shown in place: plain text in a PRE block with links, HTML as it is.
void WriteInlineText(MimeDecoder* part, PageWriter& out)
{
    MimePartStore* store = part->GetStore();
    const bool plain = part->GetKind() == MimeDecoder::kTextPlain;
    bool opened = false;
    if (store && !part->GetPartUrl().IsEmpty()) {
        store->FinishData(part->GetPartUrl());
        std::string body;
        // The body is collected whole before anything is written, so a failed read leaves no PRE
        // block behind. Plain text is converted block by block as it arrives.
        opened = store->ReadData(part->GetPartUrl(), kReadBlock, [&](const char* data, size_t length) {
            body += plain ? TextToHtml(std::string_view(data, length), false) : std::string(data, length);
        });
        if (opened) {
            if (plain)
                out.Text("<PRE>");
            out.Text(body);
            if (plain)
                out.Text("</PRE>\r\n");
        }
    }
    // Written even when the body could not be read, so a decode warning still reaches the page.
    out.Text(part->HasDecodeWarning() ? "\r\n<BR><H2>This (part)document caused a decode warning</H2><BR>\r\n"
                                      : "\r\n<BR>\r\n");
}

// A part that is linked, embedded or played rather than shown as text.
void WriteOtherPart(MimeDecoder* part, int mode, PageWriter& out)
{
    const int kind = part->GetKind();
    const std::string address = AddressText(part);
    // Tests the pointer and not the escaped text, so a description that is present but empty still
    // prints its parentheses.
    const bool hasDescription = part->GetDescription() != nullptr;
    const std::string description = Escaped(part->GetDescription());
    const bool warning = part->HasDecodeWarning();
    if (mode == 1 && kind != MimeDecoder::kAudio && kind != MimeDecoder::kImage)
        out.Text("<H3>Decoded Attachment</H3><BR>\r\n");
    const char* link = address.c_str();
    const char* about = description.c_str();
    // List entries and kinds that cannot be embedded share the link form. An image is therefore a
    // link in mode 0 and an IMG in modes 1 and 2.
    if (mode == 0 || (kind != MimeDecoder::kAudio && kind != MimeDecoder::kVideo && kind != MimeDecoder::kImage)) {
        const char* mark = warning ? " (Decode warning)" : "";
        if (hasDescription)
            out.Formatted("<LI><A href=\"%s\">%s</A> (%s)%s\r\n", link, link, about, mark);
        else
            out.Formatted("<LI><A href=\"%s\">%s</A>%s\r\n", link, link, mark);
        return;
    }
    if (kind == MimeDecoder::kImage || kind == MimeDecoder::kVideo) {
        // The prefix turns the attribute into dynsrc, by which an IMG element names a video.
        const char* prefix = kind == MimeDecoder::kVideo ? "dyn" : "";
        if (hasDescription)
            out.Formatted("<IMG %ssrc=\"%s\"; alt=\"%s\"><BR>\r\n%s%s\r\n", prefix, link, link, about,
                          warning ? "\r\n<BR>(Decode warning)" : "");
        else
            out.Formatted("<IMG %ssrc=\"%s\"; alt=\"%s\"><BR>\r\n%s\r\n", prefix, link, link,
                          warning ? "<CENTER>(Decode warning)</CENTER>\r\n " : "");
        return;
    }
    const char* mark = warning ? " (Decode warning)" : "";
    if (hasDescription)
        out.Formatted("<BGSOUND src=\"%s\">Audio: <A href=\"%s\">%s</A> %s%s\r\n", link, link, link, about, mark);
    else
        out.Formatted("<BGSOUND src=\"%s\">Audio: <A href=\"%s\">%s</A> %s\r\n", link, link, link, mark);
}

}  // namespace

void MimeDecoder::WriteHtmlHead(MimeDecoder* decoder, const Url& target)
{
    if (UrlRecord* record = target.GetRep(); record && !UrlRecord::IsEmptyRecord(record))
        record->SetContentType(0);
    PageWriter out(decoder, target);
    // The description stands in only when there is no subject at all; a subject that is present
    // but empty is kept.
    const char* subject = decoder->GetSubject() ? decoder->GetSubject() : decoder->GetDescription();
    if (!decoder->GetFrom() && !decoder->GetDate() && !subject) {
        out.Text("<HTML>\r\n<BODY>\r\n");
        return;
    }
    // The title takes at most 100 characters of the sender and of the date and 400 of the
    // subject, cut before they are escaped so that no entity is cut.
    auto cut = [](const char* text, size_t limit) {
        // The limit counts bytes of the raw text, so the escaped result can be longer. A text
        // shorter than the limit is taken whole.
        return text ? EscapeHtml(std::string_view(text).substr(0, limit)) : std::string();
    };
    const std::string from = cut(decoder->GetFrom(), 100);
    const std::string date = cut(decoder->GetDate(), 100);
    const std::string title = cut(subject, 400);
    const bool hasFrom = !from.empty();
    const bool hasDate = !date.empty();
    const bool hasSubject = !title.empty();
    // A separator appears only between pieces that have text: sender and subject without a date
    // give "sender; subject", and a sender alone gets none.
    out.Text("<HTML>\r\n<BODY>\r\n<HEAD>\r\n<TITLE>" + from + (hasFrom && (hasDate || hasSubject) ? "; " : "") + date +
             (hasDate && hasSubject ? "; " : "") + title + "</TITLE>\r\n</HEAD>\r\n");
}

void MimeDecoder::WriteHtmlFoot(MimeDecoder* decoder, const Url& target)
{
    PageWriter out(decoder, target);
    out.Text("</BODY>\r\n</HTML>\r\n");
}

bool MimeDecoder::WriteHtml(MimeDecoder* d, const Url& target, int mode, bool* found)
{
    // This test must stay ahead of the head and foot calls, which use the decoder without checking
    // it.
    if (!d || !d->HeadersComplete())
        return true;
    // The outermost caller may pass null; nested calls then share this local flag.
    bool localFound = false;
    if (!found)
        found = &localFound;
    PageWriter out(d, target);

    // A message part gets its own head and header block in every mode. The foot at the end of the
    // function is written under the same condition.
    if (mode == 1 || d->GetKind() == kMessage) {
        WriteHtmlHead(d, target);
        for (MimeHeader* header = d->FirstHeader(); header; header = header->Next())
            out.Text("<B>" + EscapeHtml(header->GetLine()) + "</B><BR>\r\n");
        out.Text("<HR>\r\n");
    }

    const int kind = d->GetKind();
    if (IsMultipartKind(kind) && mode != 0) {
        MimeDecoder* chosen = nullptr;
        MimeDecoder* text = nullptr;
        MimeDecoder* multi = nullptr;
        // Picks the part to show first. In an alternative the first complete HTML part wins at
        // once, otherwise the last complete plain text, otherwise the first nested multipart.
        for (MimeDecoder* child = d->FirstChild(); child; child = child->Next()) {
            if (child->GetKind() == kTextHtml && child->HeadersComplete()) {
                WriteHtml(child, target, 2, found);
                chosen = child;
                break;
            }
            if (child->GetKind() == kTextPlain && child->HeadersComplete())
                text = child;
            if (IsMultipartKind(child->GetKind()) && !multi)
                multi = child;
            if (kind == kMultipart)
                break;  // a mixed multipart chooses among its first part only
        }
        if (!chosen) {
            if (text && !text->IsWritten()) {
                WriteHtml(text, target, 2, found);
                chosen = text;
            } else if (multi && WriteHtml(multi, target, 2, found)) {
                chosen = multi;
            }
        }
        // A chosen part of kind kMultipart is left unmarked, because it may still hold parts that
        // belong in the list of attachments.
        if (chosen && (IsText(chosen) || chosen->GetKind() == kAlternative))
            chosen->SetWritten(true);  // shown once: the walk below does not show it again
        // Nothing is left to show when the only part was chosen, or when an inline alternative has
        // made its choice. For such an alternative false means that no form could be shown, and
        // the caller then leaves it for the list.
        if ((d->ChildCount() == 1 && chosen) || (kind == kAlternative && mode == 2)) {
            if (mode == 1)
                WriteHtmlFoot(d, target);
            return chosen != nullptr;
        }
        if (chosen && chosen != multi)
            out.Text("<HR>\r\n");
        // Walks a mixed multipart in order and marks what it shows. With a text, an image and a
        // part of kind kOther, the text was already chosen and marked, the image is written here,
        // and the last part matches no branch and stays unmarked for the list.
        if (kind == kMultipart) {
            for (MimeDecoder* child = d->FirstChild(); child; child = child->Next()) {
                if (!child->HeadersComplete())
                    continue;  // a part that never ended its headers shows nothing
                const int childKind = child->GetKind();
                if (child == chosen && child == multi) {
                    // The multipart shown first keeps its place and its rule.
                    if (childKind == kAlternative && mode == 1)
                        out.Text("<HR>\r\n");
                    continue;
                }
                if (!child->IsWritten() &&
                    (childKind == kTextPlain || childKind == kTextHtml || childKind == kImage || childKind == kVideo)) {
                    WriteHtml(child, target, 2, found);
                    child->SetWritten(true);
                    out.Text("<HR>\r\n");
                } else if (!child->IsWritten() && childKind == kAudio && !*found) {
                    // The flag is raised after the call, and later audio parts anywhere on the
                    // page then fall through to the list.
                    WriteHtml(child, target, 2, found);
                    child->SetWritten(true);
                    out.Text("<HR>\r\n");
                    *found = true;
                } else if (childKind == kMultipart) {
                    // Not marked, so the list gets an entry for this multipart with whatever its
                    // inline pass left over.
                    WriteHtml(child, target, 2, found);
                } else if (childKind == kAlternative) {
                    if (WriteHtml(child, target, 2, found)) {
                        child->SetWritten(true);
                        if (mode == 1)
                            out.Text("<HR>\r\n");
                    }
                }
            }
        }
        // Parts whose headers never completed count as written, since they would add nothing to
        // the list.
        bool allWritten = true;
        for (MimeDecoder* child = d->FirstChild(); child; child = child->Next())
            allWritten = allWritten && (child->IsWritten() || !child->HeadersComplete());
        // An inline multipart never prints a list of its own; its unmarked parts wait for the list
        // of the enclosing page.
        if (allWritten || mode == 2) {
            if (mode == 1)
                WriteHtmlFoot(d, target);
            return true;
        }
        out.Text("\r\n<H3>Decoded Attachment(s):</H3>\r\n");
    }

    if (IsMultipartKind(kind)) {
        // The page opens the outermost list here and closes it below; a nested entry in mode 0
        // already stands inside its parent's list.
        const char* prefix = mode == 1 ? "<UL>\r\n" : "";
        const std::string type = Escaped(d->GetMimeType());
        if (d->GetDescription())
            out.Formatted("%s<LI>%s(%s)\r\n<UL>\r\n", prefix, type.c_str(), Escaped(d->GetDescription()).c_str());
        else
            out.Formatted("%s<LI>%s%s\r\n<UL>\r\n", prefix, type.c_str(),
                          d->HasDecodeWarning() ? " (Decode warning)" : "");
        for (MimeDecoder* child = d->FirstChild(); child; child = child->Next()) {
            if (!child->IsWritten()) {
                // Mode 0 gives a single part a link and makes a nested multipart recurse into a
                // sublist of its own unmarked parts.
                WriteHtml(child, target, 0, found);
                child->SetWritten(true);
            }
        }
        out.Text("</UL>\r\n");
        if (mode == 1) {
            out.Text("</UL>\r\n");
            WriteHtmlFoot(d, target);
        }
        return true;
    }

    // In mode 0 even a text part becomes a link, so its body is not copied into the list.
    if (IsText(d) && mode != 0)
        WriteInlineText(d, out);
    else
        WriteOtherPart(d, mode, out);
    if (mode == 1 || kind == kMessage)
        WriteHtmlFoot(d, target);
    return true;
}
