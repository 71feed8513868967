// ui/prefs/network/ConnectionsWidget.h
// The "Connections" preference page: browser identity, FTP paths, host look-ups, connection limits and the network buffer.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"
#include "ui/prefs/network/IdentificationList.h"

class ErrorStrategyGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;

// The server error response buttons are shown from the preferences and never stored here:
// the advanced preferences dialog is where that choice is kept.
class ConnectionsWidget : public ConfigureWidget {
    Q_OBJECT
public:
    ConnectionsWidget(QWidget* parent, const char* name, bool margin);
    ~ConnectionsWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    void fillIdentificationList(int id, int code);
    // 1 checks the second button, 2 the third, anything else the first.
    void setErrorStrategy(int value);
    int errorStrategy() const;

private:
    QComboBox* m_identification;
    QCheckBox* m_absoluteFtp;
    QCheckBox* m_synchronousDns;
    QSpinBox* m_serverConnections;
    QSpinBox* m_totalConnections;
    QSpinBox* m_buffer;
    ErrorStrategyGroup* m_strategy;
    int m_ids[IdentificationList::kEntries] = {};
    int m_codes[IdentificationList::kEntries] = {};
};
