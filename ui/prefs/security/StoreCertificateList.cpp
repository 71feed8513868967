// ui/prefs/security/StoreCertificateList.cpp
// The certificates dialog's list over the security store's own list model (personal or authority certificates).
#include "ui/prefs/security/StoreCertificateList.h"

#include "ssl/vectors/SSLByteVector.h"

#include <string>

namespace {

// Takes the length from the vector, so the bytes need no terminating zero. Latin-1 turns each byte
// into one character, and the QString holds its own copy, which stays valid after the vector is
// gone.
QString Text(const SSLByteVector& bytes)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.Bytes()), static_cast<qsizetype>(bytes.Length()));
}

}  // namespace

// The sign is tested before the cast, since -1 would turn into index 4294967295. On false, text
// keeps its old value.
bool StoreCertificateList::GetItem(QString& text, int n)
{
    std::string item;
    if (n < 0 || !m_model.GetItem(item, static_cast<uint32_t>(n)))
        return false;
    text = QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()));
    return true;
}

void StoreCertificateList::GetDescription(QString& description, QString& subject, QString& issuer, bool& allow,
                                          bool& warn)
{
    SSLByteVector descriptionBytes;
    SSLByteVector subjectBytes;
    SSLByteVector issuerBytes;
    // Cleared first, so the caller gets defined values even where the model sets neither. The
    // order here is allow, warn, while SetFlags takes warn, allow; both are bool, so a swap would
    // compile.
    allow = false;
    warn = false;
    m_model.GetDescription(descriptionBytes, subjectBytes, issuerBytes, allow, warn);
    description = Text(descriptionBytes);
    subject = Text(subjectBytes);
    issuer = Text(issuerBytes);
}
