// tools/tirel-fetch/ToolCertificateQuestion.cpp
// The printed answer to a certificate question.
#include "ToolCertificateQuestion.h"

#include <cstdio>

bool ToolCertificateQuestion::Ask(const CertificateQuestionInfo& info)
{
    std::printf("question %d %s\n", info.mode, m_accept ? "accept" : "refuse");
    std::fflush(stdout);
    return m_accept;
}
