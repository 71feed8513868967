// ssl/sessions/SSLAcceptedCertificates.cpp
// Adding and finding the accepted server certificates of a server entry.
#include "ssl/sessions/SSLAcceptedCertificates.h"

#include "url/registry/ServerEntry.h"

#include <memory>

// Keeps the server certificates accepted for a server entry, in a list the entry itself owns. Of
// finds that list or creates it on request, Add appends to it, and IsAccepted searches it by
// comparing the DER bytes.
SSLAcceptedCertificates* SSLAcceptedCertificates::Of(ServerEntry& server, bool create)
{
    // The cast gives null both for a missing list and for one of another type.
    if (auto* list = dynamic_cast<SSLAcceptedCertificates*>(server.GetCertificates()))
        return list;
    if (!create)
        return nullptr;
    server.SetCertificates(std::make_unique<SSLAcceptedCertificates>());
    return static_cast<SSLAcceptedCertificates*>(server.GetCertificates());
}

void SSLAcceptedCertificates::Add(const SSLByteVector& der, uint16_t certificateType)
{
    Accepted accepted;
    accepted.der.Assign(der);
    accepted.type = certificateType;
    m_certificates.push_back(std::move(accepted));
}

bool SSLAcceptedCertificates::IsAccepted(const SSLByteVector& der) const
{
    // The stored type plays no part in the match, and duplicates do no harm since the first hit
    // ends the search.
    for (const Accepted& accepted : m_certificates)
        if (accepted.der.Equal(der))
            return true;
    return false;
}
