// tools/tirel-fetch/ToolCertificateQuestion.h
// Certificate questions answered from the command line, each printed as a line.
#pragma once

#include "ssl/seams/CertificateQuestion.h"

// Prints "question MODE accept|refuse" and answers accept when the tool was told yes.
class ToolCertificateQuestion : public CertificateQuestion {
public:
    explicit ToolCertificateQuestion(bool accept) : m_accept(accept) {}
    bool Ask(const CertificateQuestionInfo& info) override;

private:
    bool m_accept;
};
