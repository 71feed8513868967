// ui/prefs/security/CertificatesDialog.cpp
// The certificates dialog: a certificate list with its description, Delete, OK and Cancel, captioned by the list's mode.
#include "ui/prefs/security/CertificatesDialog.h"

#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/security/CertificateListSource.h"
#include "ui/prefs/security/CertificatesWidget.h"

#include <QCoreApplication>

namespace {

// Wraps a CertificatesWidget in a dialog and tells the CertificateListSource how it ended. The
// list's title id picks the caption and the default button at construction. OK and Cancel hand
// their action to the model and then close, while Delete goes straight to the page, which signals
// back when the list has run empty or the dialog should close. Without a model the buttons still
// close the dialog.
struct CaptionText {
    uint16_t id;
    const char* text;
};

constexpr CaptionText kCaptions[] = {
    {21250, QT_TRANSLATE_NOOP("SSL6", "Certificate Authorities")},
    {21251, QT_TRANSLATE_NOOP("SSL6", "Personal Certificates")},
    {21303, QT_TRANSLATE_NOOP("SSL6", "Install Authority Certificate")},
    {21304, QT_TRANSLATE_NOOP("SSL6", "Install Client Certificate")},
    {21305, QT_TRANSLATE_NOOP("SSL6", "Select Client Certificate")},
    {21306, QT_TRANSLATE_NOOP("SSL6", "Certificate warning")},
    {21307, QT_TRANSLATE_NOOP("SSL6", "Wrong certificate name")},
    {21308, QT_TRANSLATE_NOOP("SSL6", "Certificate Expired")},
    {21377, QT_TRANSLATE_NOOP("SSL6", "Certificate Expired")},
    {21314, QT_TRANSLATE_NOOP("SSL6", "Certificate signer not found")},
    {21336, QT_TRANSLATE_NOOP("SSL6", "Install PEM Certificate")},
};

// Looked up separately from kCaptions, so a new title for a failed check needs a row in both
// tables.
constexpr uint16_t kFailedChecks[] = {21307, 21308, 21377, 21314};

}  // namespace

QString CertificatesDialog::Caption(uint16_t titleId)
{
    for (const CaptionText& row : kCaptions) {
        if (row.id == titleId)
            return QCoreApplication::translate("SSL6", row.text);
    }
    return QCoreApplication::translate("SSL6", "Certificate");
}

bool CertificatesDialog::IsFailedCheck(uint16_t titleId)
{
    for (uint16_t id : kFailedChecks) {
        if (id == titleId)
            return true;
    }
    return false;
}

// The base class is built before m_model, so its arguments read the model parameter. A null model
// gives title id 0, which has no caption row: the caption is "Certificate" and OK is the default.
CertificatesDialog::CertificatesDialog(CertificateListSource* model, QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, Caption(model ? model->TitleId() : 0), Help | Ok | Cancel | User1,
                 model && IsFailedCheck(model->TitleId()) ? Cancel : Ok, true,
                 QCoreApplication::translate("SSL6", "Delete")),
      m_model(model)
{
    m_page = new CertificatesWidget(model, this, "certificates", false);
    setMainWidget(m_page);
    connect(m_page, &CertificatesWidget::listChanged, this, &CertificatesDialog::slotSetDeleteButtonEnabled);
    // Connected to accept rather than slotOk, so closing after a deletion sends the model no Ok
    // action.
    connect(m_page, &CertificatesWidget::done, this, &QDialog::accept);
    if (DialogBaseButton* remove = actionButton(User1))
        connect(remove, &DialogBaseButton::clicked, m_page, &CertificatesWidget::slotDeleteCertificate);
    setEscapeButton(Cancel);
}

CertificatesDialog::~CertificatesDialog() = default;

void CertificatesDialog::slotSetDeleteButtonEnabled(bool on)
{
    enableButton(User1, on);
}

void CertificatesDialog::slotHelp()
{
}

void CertificatesDialog::slotOk()
{
    // The model gets its action before accept, because the caller reads the model back once the
    // dialog ends.
    if (m_model)
        m_model->DoAction(CertificateListSource::Ok);
    accept();
}

void CertificatesDialog::slotCancel()
{
    if (m_model)
        m_model->DoAction(CertificateListSource::Cancel);
    reject();
}
