// ssl/certs/CertificateDescription.cpp
// Turns a certificate's display record into the dialogs' description, subject and issuer texts.
#include "ssl/certs/CertificateDescription.h"

#include "ssl/certs/SSLCertificateInfo.h"

#include <QCoreApplication>
#include <QString>

#include <cctype>
#include <string>

namespace {

// A label in the user's language (context "SSL6"; the text itself without a translation).
std::string Label(const char* text)
{
    return QCoreApplication::translate("SSL6", text).toStdString();
}

// The label with %1 replaced by the value.
std::string LabelWith(const char* text, const std::string& value)
{
    // The translated text must keep its %1, as that marker is the only place the value can go. The
    // value is read as UTF-8.
    return QCoreApplication::translate("SSL6", text).arg(QString::fromStdString(value)).toStdString();
}

// Passes the length along, so a zero byte inside the text does not end it, and adds no terminator
// of its own.
void AppendText(SSLByteVector& out, const std::string& text)
{
    out.AppendBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

// The buffers count their bytes and the other helpers add no terminator, so DescribeCertificate
// calls this once per text, after everything else.
void AppendNul(SSLByteVector& out)
{
    const uint8_t nul = 0;
    out.AppendBytes(&nul, 1);
}

// Fingerprint bytes "XX XX ... XX": a blank after each byte up to `blanks` of them.
void AppendFingerprint(SSLByteVector& out, const SSLByteVector& bytes, uint32_t blanks)
{
    // With blanks one less than the byte count there is no trailing blank: 0A, 1B, 2C and a count
    // of 2 give "0A 1B 2C".
    for (uint32_t i = 0; i < bytes.Length(); ++i)
        out.AppendFormat(i < blanks ? "%.2X " : "%.2X", bytes.Bytes()[i]);
}

// The rows of a dump, with the characters after each row when ascii is set.
void AppendDump(SSLByteVector& out, const char* prefix, const SSLByteVector& vector, uint32_t width, const char* suffix,
                bool ascii)
{
    const uint32_t length = vector.Length();
    // A width of 0 has to stop here, because the offset would never advance in the loop below.
    // DescribeCertificate does pass 0 for an extension without raw bytes.
    if (length == 0 || width == 0)
        return;
    const uint8_t* data = vector.Bytes();
    for (uint32_t offset = 0; offset < length; offset += width) {
        // The remaining count may exceed the width; the row prints at most width bytes. Offset and
        // remaining always add up to the full length, so all rows get labels of the same size.
        AppendHexRow(out, prefix, data, offset, length - offset, width);
        if (ascii) {
            out.AppendString("   ");
            // The characters are gathered in pieces of 32, so the row width is not bounded by this
            // buffer.
            char piece[33];
            uint32_t used = 0;
            for (uint32_t i = 0; i < width; ++i) {
                const uint32_t at = offset + i;
                char c = ' ';
                // Positions past the end stay blank, which keeps the last row as wide as the
                // others and a suffix in its column.
                if (at < length)
                    c = std::isprint(static_cast<unsigned char>(data[at])) ? static_cast<char>(data[at]) : '.';
                piece[used++] = c;
                if (used == 32) {
                    out.AppendBytes(reinterpret_cast<const uint8_t*>(piece), used);
                    used = 0;
                }
            }
            // Writes what is left since the last full piece; used is 0 here when the width is a
            // multiple of 32.
            out.AppendBytes(reinterpret_cast<const uint8_t*>(piece), used);
        }
        if (suffix && *suffix) {
            out.AppendString(" ");
            out.AppendString(suffix);
        }
        out.AppendString("\r\n");
    }
}

void DescribeKeyOnly(const SSLCertificateInfo& info, SSLByteVector& description)
{
    AppendText(description,
               Label("There's currently no certificate assigned to this private key. The full name of "
                     "the key is:\n\n    "));
    AppendText(description, info.keyName);
    AppendText(description, Label("\n\nPublic Key Fingerprint (SHA-1):\n\n  "));
    const uint32_t count = info.keyFingerprint.Length();
    // The check for 0 matters because the count is unsigned: 0 - 1 would wrap to the largest
    // value.
    AppendFingerprint(description, info.keyFingerprint, count > 0 ? count - 1 : 0);
}

}  // namespace

void AppendHexRow(SSLByteVector& out, const char* prefix, const uint8_t* data, uint32_t offset, uint32_t remaining,
                  uint32_t width)
{
    if (prefix)
        out.AppendString(prefix);
    // Added in 64 bits, since offset and remaining may together exceed 32 bits.
    const uint64_t total = static_cast<uint64_t>(offset) + remaining;
    // A dump that fits one row needs no offset. With a width of 16, 16 bytes get no label, while
    // 20 bytes give rows labelled "00:" and "10:".
    if (total > width || offset > 0) {
        // The label's size follows the total, not the row's own offset, so the columns line up: a
        // dump of 300 bytes starts with "0000:" and goes on with "0010:".
        const int digits = total <= 255 ? 2 : total <= 65535 ? 4 : 8;
        out.AppendFormat("%.*lX:", digits, static_cast<unsigned long>(offset));
    }
    for (uint32_t i = 0; i < width; ++i) {
        if (i < remaining)
            out.AppendFormat(" %.2X", data[offset + i]);
        else
            out.AppendString("   ");
    }
}

void AppendHexDump(SSLByteVector& out, const char* prefix, const SSLByteVector& vector, uint32_t width,
                   const char* suffix)
{
    AppendDump(out, prefix, vector, width, suffix, false);
}

void AppendHexAsciiDump(SSLByteVector& out, const char* prefix, const SSLByteVector& vector, uint32_t width,
                        const char* suffix)
{
    AppendDump(out, prefix, vector, width, suffix, true);
}

// Nothing is put between the two, and a null text leaves just the vector.
void AppendTextAndVector(SSLByteVector& out, const char* text, const SSLByteVector& vector)
{
    if (text)
        out.AppendString(text);
    out.Append(vector);
}

void JoinNameParts(SSLByteVector& out, const SSLVectorList16& parts)
{
    // Cleared only once a part has been written, so empty parts leave no blank line, not even at
    // the start: "", "A", "", "B" becomes "A\r\nB".
    bool first = true;
    for (uint32_t i = 0; i < parts.Count(); ++i) {
        const SSLByteVector16& part = parts.Item(i);
        if (part.Length() == 0)
            continue;
        if (!first)
            out.AppendString("\r\n");
        out.Append(part);
        first = false;
    }
}

// Adds to whatever the three buffers already hold and clears none of them, so the caller should
// pass them empty.
void DescribeCertificate(const SSLCertificateInfo& info, SSLByteVector& description, SSLByteVector& subject,
                         SSLByteVector& issuer)
{
    // A key without a certificate has no names, so subject and issuer become empty strings, a lone
    // terminator each.
    if (info.keyOnly) {
        DescribeKeyOnly(info, description);
        AppendNul(description);
        AppendNul(subject);
        AppendNul(issuer);
        return;
    }
    // The version's line ends here, else it would run into the serial number's label.
    AppendText(description, LabelWith("Certificate version: %1", std::to_string(info.version)));
    description.AppendString("\n");
    JoinNameParts(subject, info.subjectParts);
    JoinNameParts(issuer, info.issuerParts);
    AppendText(description, LabelWith("Serial number: %1\n", info.serial));
    AppendText(description, Label("Not valid before:"));
    AppendText(description, info.notBefore);
    AppendText(description, Label("\nNot valid after:"));
    AppendText(description, info.notAfter);
    if (info.fingerprint.Length() > 0) {
        AppendText(description, Label("\nFingerprint: "));
        AppendFingerprint(description, info.fingerprint, 15);
    }
    AppendText(description, Label("\n\nPublic key algorithm:"));
    AppendText(description, info.publicKeyAlgorithm);
    for (const SSLCertificateKeyField& field : info.keyFields) {
        if (!field.title.empty()) {
            description.AppendString("\r\n  ");
            AppendText(description, field.title);
        }
        // Title and value are independent: a field may have just a heading, just a dump or both.
        if (field.value.Length() > 0) {
            description.AppendString("\r\n");
            AppendHexDump(description, "    ", field.value, 16, nullptr);
        }
    }
    AppendText(description, LabelWith("\nSignature algorithm: %1\n\n", info.signatureAlgorithm));
    description.AppendString("\n\n");
    AppendHexDump(description, "    ", info.signature, 16, nullptr);
    if (!info.extensions.empty()) {
        AppendText(description, Label("\nExtensions:\n"));
        for (const SSLCertificateExtension& extension : info.extensions) {
            if (extension.name.empty())
                continue;
            description.AppendString("\r\n  ");
            AppendText(description, extension.name);
            if (extension.critical)
                AppendText(description, Label(" (Critical)"));
            if (!extension.text.empty()) {
                description.AppendString(": ");
                AppendText(description, extension.text);
            } else {
                description.AppendString(":\r\n");
                // Short values narrow the row to their own length, so they are not padded and get
                // no offset: 5 bytes make one row of 5, while 30 bytes make rows at 00, 0C and 18.
                const uint32_t width = extension.raw.Length() < 12 ? extension.raw.Length() : 12;
                AppendHexAsciiDump(description, "    ", extension.raw, width, nullptr);
            }
        }
    }
    // The terminators come last, since anything appended after one would be cut off for a reader
    // of C strings.
    AppendNul(description);
    AppendNul(subject);
    AppendNul(issuer);
}
