// ui/prefs/security/CertificatesDialog.h
// The certificates dialog: a certificate list with its description, Delete, OK and Cancel, captioned by the list's mode.
#pragma once

#include "ui/dialogs/DialogBase.h"

#include <cstdint>

class CertificateListSource;
class CertificatesWidget;

// OK and Cancel run the list's actions before the dialog closes. For the questions about a
// server whose certificate failed its check, Cancel is the default button, so a reflexive
// Return never accepts it.
class CertificatesDialog : public DialogBase {
    Q_OBJECT
public:
    CertificatesDialog(CertificateListSource* model, QWidget* parent = nullptr, const char* name = nullptr,
                       bool modal = true);
    ~CertificatesDialog() override;

    CertificatesWidget* page() const { return m_page; }

    // The caption of a title id ("Certificate" for ids without one).
    static QString Caption(uint16_t titleId);
    // Whether the title id is one of a failed certificate check.
    static bool IsFailedCheck(uint16_t titleId);

public slots:
    void slotSetDeleteButtonEnabled(bool on);

protected slots:
    void slotHelp() override;
    void slotOk() override;
    void slotCancel() override;

private:
    CertificateListSource* m_model;
    CertificatesWidget* m_page;
};
