// ssl/sessions/SSLAcceptedCertificates.h
// The server certificates the user accepted for one server: DER copies with their certificate type.
#pragma once

#include "ssl/vectors/SSLByteVectorKinds.h"
#include "url/registry/ServerSecurity.h"

#include <vector>

class ServerEntry;

class SSLAcceptedCertificates : public ServerCertificates {
public:
    // The entry's list; made on first use when create is true, else null when missing.
    static SSLAcceptedCertificates* Of(ServerEntry& server, bool create);

    void Add(const SSLByteVector& der, uint16_t certificateType);
    bool IsAccepted(const SSLByteVector& der) const;
    size_t Count() const { return m_certificates.size(); }

private:
    struct Accepted {
        SSLByteVector24 der;
        uint16_t type = 0;
    };
    std::vector<Accepted> m_certificates;
};
