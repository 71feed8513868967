// ssl/seams/CertificateQuestionBox.h
// The stand-in certificate question until the certificates dialog exists: a Yes/No box.
#pragma once

#include "ssl/seams/CertificateQuestion.h"

// Shows the question's caption and explanation in a Yes/No box through the message-box
// service; Yes accepts the certificate.
class CertificateQuestionBox : public CertificateQuestion {
public:
    bool Ask(const CertificateQuestionInfo& info) override;

    // The caption's and the explanation's text ids and texts of a mode; false for other modes.
    static bool Texts(int mode, int& captionId, const char*& caption, int& messageId, const char*& explanation);
};
