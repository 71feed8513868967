// ui/prefs/privacy/PrivacyWidget.h
// The "Privacy" preference page: referrer, automatic redirection, password cookies and the cookie mode as two choice boxes.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QCheckBox;
class QComboBox;
class QPushButton;

// Shows the stored cookie mode (0 to 6) as an acceptance entry and a third party entry, and
// stores the mode those entries stand for, with the referrer and the other boxes, then commits.
class PrivacyWidget : public ConfigureWidget {
    Q_OBJECT
public:
    PrivacyWidget(QWidget* parent, const char* name, bool margin);
    ~PrivacyWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    // Refills both boxes and selects the entries of the mode; the confirmation flag is unused.
    void setCookieMode(int mode, bool confirmation);
    // The mode and confirmation flag of the selected entries.
    void cookieMode(int& mode, bool& confirmation) const;

    // Fills the two boxes with their entries and selects those of the mode; the advanced
    // preferences page shares this mapping.
    static void FillCookieBoxes(QComboBox* acceptance, QComboBox* thirdParty, int mode);
    static int CookieModeOf(const QComboBox* acceptance, const QComboBox* thirdParty, bool& confirmation);

public slots:
    void slotEditServerFilter();

private:
    QCheckBox* m_referrer;
    QCheckBox* m_redirection;
    QCheckBox* m_passwordCookies;
    QComboBox* m_acceptance;
    QComboBox* m_thirdParty;
    QPushButton* m_filters;
    QCheckBox* m_sessionOnly;
};
