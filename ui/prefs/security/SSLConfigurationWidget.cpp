// ui/prefs/security/SSLConfigurationWidget.cpp
// The cipher list of SSL 2.0 or of SSL 3.0 and TLS 1.0, whose selection is stored in the security store's editing copy.
#include "ui/prefs/security/SSLConfigurationWidget.h"

#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/store/SecurityManager.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PreferenceTrace.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

#include <string>
#include <vector>

namespace {

// Shared by every widget: each one sets it to its family when built.
SSLProtocolVersion& Version()
{
    static SSLProtocolVersion version(3, 0);
    return version;
}

}  // namespace

const SSLProtocolVersion& SSLConfigurationWidget::CurrentVersion()
{
    return Version();
}

SSLConfigurationWidget::SSLConfigurationWidget(bool sslV2, QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    Version().Set(sslV2 ? 2 : 3, 0);
    auto* label = new QLabel(tr("Select ciphers to enable for") + (sslV2 ? tr(" SSL v2") : tr(" SSL v3")), this);
    top->addWidget(label);
    m_ciphers = new QListWidget(this);
    m_ciphers->setObjectName(QStringLiteral("ciphers"));
    m_ciphers->setSelectionMode(QAbstractItemView::MultiSelection);
    m_ciphers->setMinimumHeight(6 * fontMetrics().lineSpacing());
    label->setBuddy(m_ciphers);
    top->addWidget(m_ciphers);

    const SecurityManager* copy = SecurityManager::EditCopy();
    if (!copy)
        return;
    std::string text;
    bool enabled = false;
    for (uint32_t n = 0; copy->GetCipherName(Version(), n, text, enabled); ++n) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text.c_str()), m_ciphers);
        // A suite is chosen by selecting it; the items carry no check box of their own.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setSelected(enabled);
    }
}

SSLConfigurationWidget::~SSLConfigurationWidget() = default;

void SSLConfigurationWidget::readSettings(bool)
{
}

void SSLConfigurationWidget::writeSettings()
{
    SecurityManager* copy = SecurityManager::EditCopy();
    if (!copy)
        return;
    std::vector<uint32_t> positions;
    QString listed;
    for (int row = 0; row < m_ciphers->count(); ++row) {
        if (!m_ciphers->item(row)->isSelected())
            continue;
        positions.push_back(static_cast<uint32_t>(row));
        listed += (listed.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(row);
    }
    PreferenceTrace::Note(QStringLiteral("call SetCiphers v%1 %2").arg(Version().Major()).arg(listed).trimmed());
    copy->SetCiphers(Version(), static_cast<uint32_t>(positions.size()), positions.data());
}
