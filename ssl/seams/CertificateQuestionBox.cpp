// ssl/seams/CertificateQuestionBox.cpp
// The texts of the server certificate questions and the box that asks them.
#include "ssl/seams/CertificateQuestionBox.h"

#include "core/dialogs/MessageBoxService.h"

#include <string>

// Turns the mode of a certificate question into text ids and English texts, and puts the question
// to the user in a message box. Ask looks the mode up through Texts first, so a mode without an
// entry there never reaches the box. Acceptance needs an explicit yes; every other outcome counts
// as a refusal.
bool CertificateQuestionBox::Texts(int mode, int& captionId, const char*& caption, int& messageId,
                                   const char*& explanation)
{
    // The texts are string literals, so the pointers handed out stay valid after the call and
    // nobody frees them.
    switch (mode) {
    case 1:
        captionId = 21303;
        caption = "Install Authority Certificate";
        messageId = 21288;
        explanation = "Install this Certificate Authority's certificate chain in the database?";
        return true;
    case 2:
        captionId = 21304;
        caption = "Install Client Certificate";
        messageId = 21289;
        explanation = "Install this personal certificate chain in the database?";
        return true;
    // Modes 8 and 7 share the caption but not the message: this one asks the user to install the
    // missing signer, the other whether to accept the server's chain without it.
    case 8:
        captionId = 21314;
        caption = "Certificate signer not found";
        messageId = 21315;
        explanation = "The signer of this certificate is needed, but not registered. Please install this certificate.";
        return true;
    case 9:
        captionId = 21336;
        caption = "Install PEM Certificate";
        messageId = 21330;
        explanation = "Install this PEM encoded certificate chain in the database?";
        return true;
    case 4:
        captionId = 21306;
        caption = "Certificate warning";
        messageId = 21291;
        explanation = "You are about to send a request to this server. Continue?";
        return true;
    case 5:
        captionId = 21307;
        caption = "Wrong certificate name";
        messageId = 21293;
        explanation = "The server's certificate didn't match its hostname. Accept?";
        return true;
    case 7:
        captionId = 21314;
        caption = "Certificate signer not found";
        messageId = 21321;
        explanation = "The server's certificate chain is incomplete, and the signer(s) are not registered. Accept?";
        return true;
    case 10:
        captionId = 21377;
        caption = "Certificate Expired";
        messageId = 21378;
        explanation = "One of the certificates presented by the server has expired. Do you wish to accept the "
                      "certificate?";
        return true;
    // An unknown mode leaves all four outputs untouched, so callers must look at the result before
    // using them.
    default:
        return false;
    }
}

bool CertificateQuestionBox::Ask(const CertificateQuestionInfo& info)
{
    int captionId = 0;
    int messageId = 0;
    const char* caption = nullptr;
    const char* explanation = nullptr;
    MessageBoxService* boxes = MessageBoxService::Instance();
    // Leaving here also protects the code below, which would otherwise build a string from a null
    // explanation.
    if (!boxes || !Texts(info.mode, captionId, caption, messageId, explanation))
        return false;
    // The explanation comes first, then an empty line, the title and the description on lines of
    // their own; info.version is not shown.
    const std::string body = std::string(explanation) + "\n\n" + info.title + "\n" + info.description;
    return boxes->MessageBox(nullptr, messageId, captionId, 4, body.c_str(), caption) == MessageBoxService::ResultYes;
}
