// ui/prefs/network/AdvancedPreferencesWidget.h
// The combined connections page: error responses, referrer, cookies, connection limits, FTP paths, identity and name completion.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"
#include "ui/prefs/network/IdentificationList.h"

#include <QString>

class ApplicationPathWidget;
class ErrorStrategyGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;

// Stores through the same setters as the privacy and connections pages. The embedded paths
// page is shown only: this page neither fills nor stores it. The four name-completion values
// live here between a read and a write; the name-completion dialog edits copies of them.
class AdvancedPreferencesWidget : public ConfigureWidget {
    Q_OBJECT
public:
    AdvancedPreferencesWidget(QWidget* parent, const char* name, bool margin);
    ~AdvancedPreferencesWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    void fillIdentificationList(int id, int code);
    void setCookieMode(int mode, bool confirmation);
    void cookieMode(int& mode, bool& confirmation) const;
    // 1 checks the second button, 2 the third, anything else the first.
    void setErrorStrategy(int value);
    int errorStrategy() const;

public slots:
    void slotNameCompletion();

private:
    ApplicationPathWidget* m_paths;
    ErrorStrategyGroup* m_strategy;
    QCheckBox* m_referrer;
    QCheckBox* m_synchronousDns;
    QComboBox* m_acceptance;
    QComboBox* m_thirdParty;
    QCheckBox* m_sessionOnly;
    QSpinBox* m_serverConnections;
    QSpinBox* m_totalConnections;
    QSpinBox* m_buffer;
    QCheckBox* m_absoluteFtp;
    QComboBox* m_identification;
    bool m_checkLocal = true;
    bool m_expand = true;
    QString m_prefix;
    QString m_postfix;
    int m_ids[IdentificationList::kEntries] = {};
    int m_codes[IdentificationList::kEntries] = {};
};
