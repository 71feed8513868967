// ui/prefs/security/SecuritySettingsWidget.h
// The "Security" preference page: the protocols, the certificate lists and cipher dialogs, the password and the insecure-form alert.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class CertificateListSource;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Works on the security store's editing copy: reading makes (or takes up) the copy, writing
// puts the protocol boxes into it and commits it. Without a copy the boxes stay unset, the
// dialogs do not open and writing stores nothing.
class SecuritySettingsWidget : public ConfigureWidget {
    Q_OBJECT
public:
    SecuritySettingsWidget(QWidget* parent, const char* name, bool margin);
    ~SecuritySettingsWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    bool sslV2Enabled() const;
    void setSslV2Enabled(bool on);
    bool sslV3Enabled() const;
    void setSslV3Enabled(bool on);
    bool tlsEnabled() const;
    void setTlsEnabled(bool on);
    bool warnInsecureForm() const;
    void setWarnInsecureForm(bool on);

    // Runs the certificates dialog on the list after the store's checks; a missing protocol or
    // public-key algorithm is reported in a box instead.
    void openCertificates(CertificateListSource* model);

public slots:
    void slotConfigureV2();
    void slotConfigureV3();
    void slotPersonalCertificates();
    void slotAuthoritiesCertificates();
    void slotSetPassword();

private:
    void configure(bool sslV2);

    QPushButton* m_personal;
    QPushButton* m_authorities;
    QCheckBox* m_sslV2;
    QCheckBox* m_sslV3;
    QCheckBox* m_tls;
    QRadioButton* m_once;
    QRadioButton* m_everyTime;
    QCheckBox* m_warnInsecureForm;
};
