// ui/prefs/security/CertificatesWidget.h
// The certificates dialog's body: the list, the name, issuer and description fields, and an authority's two trust flags.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class CertificateListSource;
class QCheckBox;
class QListWidget;
class QTextEdit;

// Everything shown and done is asked of the list source, which outlives the widget.
class CertificatesWidget : public ConfigureWidget {
    Q_OBJECT
public:
    CertificatesWidget(CertificateListSource* model, QWidget* parent, const char* name, bool margin);
    ~CertificatesWidget() override;

    // The explanation of a message id, empty for ids without one.
    static QString Explanation(uint16_t messageId);

signals:
    void done();
    void listChanged(bool any);

public slots:
    void slotAllowConnectionsToggled(bool on);
    void slotWarnBeforeSendingToggled(bool on);
    void slotCertificateHighlighted(int row);
    void slotDeleteCertificate();

private:
    CertificateListSource* m_model;
    QListWidget* m_list;
    QTextEdit* m_name;
    QTextEdit* m_issuer;
    QTextEdit* m_description;
    QCheckBox* m_allow;
    QCheckBox* m_warn;
};
