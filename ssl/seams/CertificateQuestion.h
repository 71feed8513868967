// ssl/seams/CertificateQuestion.h
// The seam through which a connection asks the user about a server certificate it cannot accept alone.
#pragma once

#include <string>

// Modes of a question: 4 the authority is marked to warn, 5 the certificate names another
// host, 7 the signer is not registered, 10 the certificate is expired or not yet valid; the
// installer asks 1 (authority chain), 2 (personal chain), 9 (PEM file) and 8 (signer missing).
struct CertificateQuestionInfo {
    int mode = 0;
    // The connection's title (the host and port), the protocol version and the suite's text.
    std::string title;
    std::string version;
    std::string description;
};

// Installed by the program; without one every question is refused.
class CertificateQuestion {
public:
    virtual ~CertificateQuestion();
    // True when the user accepts the certificate.
    virtual bool Ask(const CertificateQuestionInfo& info) = 0;

    static void Install(CertificateQuestion* question);
    static CertificateQuestion* Installed();
    // The installed seam's answer; false without one.
    static bool AskInstalled(const CertificateQuestionInfo& info);
};
