// ui/prefs/security/SSLConfigurationWidget.h
// The cipher list of SSL 2.0 or of SSL 3.0 and TLS 1.0, whose selection is stored in the security store's editing copy.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QListWidget;
class SSLProtocolVersion;

// Filled from the editing copy when built (empty without one); writing hands the positions of
// the selected suites, in list order, to the copy.
class SSLConfigurationWidget : public ConfigureWidget {
    Q_OBJECT
public:
    SSLConfigurationWidget(bool sslV2, QWidget* parent, const char* name, bool margin);
    ~SSLConfigurationWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    // The protocol family of the widget built last: {2, 0} or {3, 0}.
    static const SSLProtocolVersion& CurrentVersion();

private:
    QListWidget* m_ciphers;
};
