// ui/prefs/network/ConnectionsWidget.cpp
// The "Connections" preference page: browser identity, FTP paths, host look-ups, connection limits and the network buffer.
#include "ui/prefs/network/ConnectionsWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/GridButtonGroup.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"
#include "ui/prefs/network/ErrorStrategyGroup.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <cstdint>

// Lays out the connection controls and copies their values between the widgets and the current
// Prefs object. The constructor loads nothing; readSettings fills the identity box with its
// parallel id and code arrays and sets the other controls. writeSettings turns the chosen index
// back into a pair, hands the values to the setters and commits last. Without preferences both
// return early and change nothing.
ConnectionsWidget::ConnectionsWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* firstRow = new QHBoxLayout;
    top->addLayout(firstRow);
    auto* identity = new VerticalButtonGroup(tr("Browser &identification"), this);
    firstRow->addWidget(identity);
    m_identification = new QComboBox(identity);
    m_identification->setObjectName(QStringLiteral("identification"));
    identity->layout()->addWidget(m_identification);
    auto* ftp = new VerticalButtonGroup(tr("FTP"), this);
    firstRow->addWidget(ftp);
    m_absoluteFtp = PageLayout::addCheckBox(ftp, tr("&Use absolute FTP paths"));

    auto* performance = new GridButtonGroup(tr("Performance"), this, nullptr, 5, 3);
    top->addWidget(performance);
    QGridLayout* grid = performance->layout();
    m_synchronousDns = new QCheckBox(tr("Synchronous &DNS"), performance);
    grid->addWidget(m_synchronousDns, 0, 0, 1, 2);
    m_serverConnections = new QSpinBox(performance);
    // QSpinBox keeps values within its range, so a stored 0 would appear as 1 and be written back
    // as 1.
    m_serverConnections->setRange(1, 64);
    m_totalConnections = new QSpinBox(performance);
    m_totalConnections->setRange(1, 999);
    m_buffer = new QSpinBox(performance);
    m_buffer->setRange(1, 99);
    m_buffer->setMinimumWidth(4 * fontMetrics().maxWidth());
    const QString labels[3] = {tr("&Maximum number of connections to a server"), tr("Maximum &number of connections"),
                               tr("Size of net&work buffer (kbyte)")};
    QSpinBox* spins[3] = {m_serverConnections, m_totalConnections, m_buffer};
    // The shared index ties each label to its spin box, so a new entry must go at the same place
    // in both arrays. Row 0 is taken by the DNS box, so index 0 goes to row 1.
    for (int row = 0; row < 3; ++row) {
        auto* label = new QLabel(labels[row], performance);
        label->setBuddy(spins[row]);
        grid->addWidget(label, row + 1, 0);
        grid->addWidget(spins[row], row + 1, 1);
    }

    m_strategy = new ErrorStrategyGroup(this);
    // The stretch gives spare height to this cell, and AlignTop keeps the group at its upper edge
    // instead of growing with it.
    top->addWidget(m_strategy, 10, Qt::AlignTop);
}

ConnectionsWidget::~ConnectionsWidget() = default;

void ConnectionsWidget::fillIdentificationList(int id, int code)
{
    // Refills the arrays along with the box, since writeSettings looks the stored pair up by box
    // index.
    IdentificationList::Fill(m_identification, m_ids, m_codes, id, code);
}

void ConnectionsWidget::setErrorStrategy(int value)
{
    m_strategy->setStrategy(value);
}

int ConnectionsWidget::errorStrategy() const
{
    return m_strategy->strategy();
}

void ConnectionsWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    fillIdentificationList(prefs->GetSpoofUserAgentID(), prefs->GetSpoofVersionCode());
    m_absoluteFtp->setChecked(prefs->GetUseAbsoluteFTPPath() != 0);
    m_synchronousDns->setChecked(prefs->GetSynchronousDNSLookup() >= 1);
    m_serverConnections->setValue(prefs->GetMaxConnectionsServer());
    m_totalConnections->setValue(prefs->GetMaxConnectionsTotal());
    m_buffer->setValue(prefs->GetNetworkBufferSize());
    setErrorStrategy(prefs->GetHTTPErrorStrategy());
}

void ConnectionsWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // currentIndex is -1 while the box is empty; the clamp makes that 0 and keeps the array index
    // between 0 and 4.
    const int entry = std::clamp(m_identification->currentIndex(), 0, IdentificationList::kEntries - 1);
    prefs->SetUserAgentSpoofing(m_ids[entry], m_codes[entry]);
    prefs->SetUseAbsoluteFTPPath(m_absoluteFtp->isChecked() ? 1 : 0);
    prefs->SetSynchronousDNSLookup(m_synchronousDns->isChecked() ? 1 : 0);
    // The casts to 16 bits lose nothing, as the ranges set in the constructor end at 64 and 999.
    prefs->SetMaxConnectionsServer(static_cast<int16_t>(m_serverConnections->value()));
    prefs->SetMaxConnectionsTotal(static_cast<int16_t>(m_totalConnections->value()));
    prefs->SetNetworkBufferSize(m_buffer->value());
    PagePrefs::Commit(this);
}
