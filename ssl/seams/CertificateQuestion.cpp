// ssl/seams/CertificateQuestion.cpp
// The installed certificate question and the refusal without one.
#include "ssl/seams/CertificateQuestion.h"

namespace {
// Holds the one program-wide question that AskInstalled forwards to; the pointer does not own it,
// and Install replaces it without deleting the former.
CertificateQuestion* g_question = nullptr;
}

CertificateQuestion::~CertificateQuestion()
{
    // A question replaced earlier must not uninstall its successor.
    if (g_question == this)
        g_question = nullptr;
}

void CertificateQuestion::Install(CertificateQuestion* question)
{
    g_question = question;
}

CertificateQuestion* CertificateQuestion::Installed()
{
    return g_question;
}

bool CertificateQuestion::AskInstalled(const CertificateQuestionInfo& info)
{
    return g_question ? g_question->Ask(info) : false;
}
