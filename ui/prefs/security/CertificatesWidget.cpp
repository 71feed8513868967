// ui/prefs/security/CertificatesWidget.cpp
// The certificates dialog's body: the list, the name, issuer and description fields, and an authority's two trust flags.
#include "ui/prefs/security/CertificatesWidget.h"

#include "ui/dialogs/DialogBase.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/security/CertificateListSource.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>

#include <cstdint>

namespace {

// Shows the certificates of a CertificateListSource and passes the user's choices back to it. The
// constructor copies the list texts in order, so a list row doubles as the model's item index.
// Each highlight first selects that row in the model and then reads back its texts and flags. Flag
// changes and deletion carry no index, so they rely on that selection. Code that sets rows or
// boxes itself blocks their signals, which keeps half-updated state out of the model.
struct MessageText {
    uint16_t id;
    const char* text;
};

constexpr MessageText kExplanations[] = {
    {21286, QT_TRANSLATE_NOOP("SSL6", "These are the personal certificates registered in the database.")},
    {21287, QT_TRANSLATE_NOOP("SSL6", "These are the Certificate Authorities registered in the database.")},
    {21288, QT_TRANSLATE_NOOP("SSL6", "Install this Certificate Authority's certificate chain in the database?")},
    {21289, QT_TRANSLATE_NOOP("SSL6", "Install this personal certificate chain in the database?")},
    {21291, QT_TRANSLATE_NOOP("SSL6", "You are about to send a request to this server. Continue?")},
    {21293, QT_TRANSLATE_NOOP("SSL6", "The server's certificate didn't match its hostname. Accept?")},
    {21309,
     QT_TRANSLATE_NOOP("SSL6",
                       "The server requested a certificate. Please select one of these certificates, "
                       "or Cancel to send none.")},
    {21312,
     QT_TRANSLATE_NOOP("SSL6",
                       "This certificate has expired. You should delete it, and install an updated "
                       "certificate.")},
    {21315,
     QT_TRANSLATE_NOOP("SSL6",
                       "The signer of this certificate is needed, but not registered. Please install "
                       "this certificate.")},
    {21321,
     QT_TRANSLATE_NOOP("SSL6",
                       "The server's certificate chain is incomplete, and the signer(s) are not "
                       "registered. Accept?")},
    {21322,
     QT_TRANSLATE_NOOP("SSL6",
                       "The root certificate for this server isn't registered. You may install this "
                       "certificate. Accept/install?")},
    {21330, QT_TRANSLATE_NOOP("SSL6", "Install this PEM encoded certificate chain in the database?")},
    {21378,
     QT_TRANSLATE_NOOP("SSL6",
                       "One of the certificates presented by the server has expired. Do you wish to "
                       "accept the certificate?")},
};

QTextEdit* ReadOnlyField(QWidget* parent, const char* name)
{
    auto* field = new QTextEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setAcceptRichText(false);
    return field;
}

// Plain text keeps any markup in a certificate's fields literal, and the cursor goes to the start
// so that a long text shows its beginning.
void ShowText(QTextEdit* field, const QString& text)
{
    field->clear();
    field->setPlainText(text);
    field->moveCursor(QTextCursor::Start);
    field->ensureCursorVisible();
}

}  // namespace

QString CertificatesWidget::Explanation(uint16_t messageId)
{
    for (const MessageText& row : kExplanations) {
        if (row.id == messageId)
            return QCoreApplication::translate("SSL6", row.text);
    }
    return QString();
}

// The model may be null: the explanation and the list then stay empty, the flag boxes are hidden
// and the slots do nothing.
CertificatesWidget::CertificatesWidget(CertificateListSource* model, QWidget* parent, const char* name, bool margin)
    : ConfigureWidget(parent, name),
      m_model(model)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* explanation = new QLabel(model ? Explanation(model->MessageId()) : QString(), this);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);
    top->addWidget(explanation);

    auto* grid = new QGridLayout;
    top->addLayout(grid);
    grid->setSpacing(0);
    // Grid spacing is 0, so the empty row 2 and column 1 make the gaps: one between the list and
    // the fields, one between name and issuer. Rows 1 and 4, the list and the fields, share the
    // extra height.
    grid->setRowMinimumHeight(2, DialogBase::marginHint());
    grid->setColumnMinimumWidth(1, DialogBase::marginHint());
    grid->setRowStretch(1, 1);
    grid->setRowStretch(4, 1);
    auto* listLabel = new QLabel(tr("Certificates"), this);
    grid->addWidget(listLabel, 0, 0, 1, 3);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("certificates"));
    m_list->setMinimumHeight(6 * fontMetrics().lineSpacing());
    listLabel->setBuddy(m_list);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Certificate name"), this), 3, 0);
    m_name = ReadOnlyField(this, "name");
    grid->addWidget(m_name, 4, 0);
    grid->addWidget(new QLabel(tr("Issuer"), this), 3, 2);
    m_issuer = ReadOnlyField(this, "issuer");
    grid->addWidget(m_issuer, 4, 2);

    m_description = ReadOnlyField(this, "description");
    top->addWidget(m_description, 2);

    m_allow = new QCheckBox(tr("Allow connections to sites certified by this authority"), this);
    m_warn = new QCheckBox(tr("Warn before sending data to sites certified by this authority"), this);
    top->addWidget(m_allow);
    top->addWidget(m_warn);
    // The boxes are created even when they stay hidden, so both pointers are valid in the slots.
    if (!model || !model->ShowFlags()) {
        m_allow->hide();
        m_warn->hide();
    }

    if (model) {
        QString text;
        // GetItem returning false ends the fill: with three certificates, n = 0, 1 and 2 add rows
        // and n = 3 stops. No item may be skipped or sorted here, because the row is later passed
        // to SetSelected as n.
        for (int n = 0; model->GetItem(text, n); ++n)
            m_list->addItem(text);
    }
    connect(m_list, &QListWidget::currentRowChanged, this, &CertificatesWidget::slotCertificateHighlighted);
    connect(m_allow, &QCheckBox::toggled, this, &CertificatesWidget::slotAllowConnectionsToggled);
    connect(m_warn, &QCheckBox::toggled, this, &CertificatesWidget::slotWarnBeforeSendingToggled);
    if (m_list->count() > 0) {
        // Blocked so that setting the first row doesn't trigger the highlight slot; the direct
        // call below runs it once, for an empty list too.
        const QSignalBlocker quiet(m_list);
        m_list->setCurrentRow(0);
    }
    // On an empty list this passes row -1 to SetSelected; GetDescription answers with empty texts
    // when nothing is selected.
    slotCertificateHighlighted(m_list->currentRow());
}

CertificatesWidget::~CertificatesWidget() = default;

// Ignores its argument and reads the list's current row, so the signal and the direct calls work
// on the same value.
void CertificatesWidget::slotCertificateHighlighted(int)
{
    if (!m_model)
        return;
    // Must come before GetDescription, which describes whichever item is selected.
    m_model->SetSelected(m_list->currentRow());
    QString description, subject, issuer;
    bool allow = false, warn = false;
    m_model->GetDescription(description, subject, issuer, allow, warn);
    ShowText(m_description, description);
    ShowText(m_name, subject);
    ShowText(m_issuer, issuer);
    if (m_model->ShowFlags()) {
        // Showing the entry's flags is not a change of them.
        const QSignalBlocker quietAllow(m_allow);
        const QSignalBlocker quietWarn(m_warn);
        // Without the blockers, a change of m_allow here would run its toggle slot while m_warn
        // still showed the previous entry's flag, and SetFlags would store that flag for the new
        // entry.
        m_allow->setChecked(allow);
        m_warn->setChecked(warn);
    }
}

// Sends the state of both boxes, as SetFlags takes the pair. Its order is warn, then allow, the
// reverse of GetDescription's.
void CertificatesWidget::slotAllowConnectionsToggled(bool)
{
    if (m_model)
        m_model->SetFlags(m_warn->isChecked(), m_allow->isChecked());
}

void CertificatesWidget::slotWarnBeforeSendingToggled(bool)
{
    if (m_model)
        m_model->SetFlags(m_warn->isChecked(), m_allow->isChecked());
}

// Lets the model delete first and touches the list only on ItemRemoved, so rows and model indexes
// stay in step. On NothingDeleted the page is left unchanged.
void CertificatesWidget::slotDeleteCertificate()
{
    if (!m_model)
        return;
    switch (m_model->DoAction(CertificateListSource::Delete)) {
    case CertificateListSource::CloseDialog:
        emit done();
        break;
    case CertificateListSource::ItemRemoved: {
        const int row = m_list->currentRow();
        {
            // takeItem moves the current row by itself, and its signal would make the model select
            // a row before the final one is set.
            const QSignalBlocker quiet(m_list);
            // takeItem gives up the list's ownership, so the item has to be deleted here.
            delete m_list->takeItem(row);
            // Moves to the row above the deleted one: deleting row 3 selects row 2, and deleting
            // row 1 or 0 selects row 0.
            if (m_list->count() > 0)
                m_list->setCurrentRow(row <= 1 ? 0 : row - 1);
        }
        // One refresh for the final row, which also replaces the deleted certificate's texts when
        // the list is now empty.
        slotCertificateHighlighted(m_list->currentRow());
        // The dialog disables its Delete button on this signal; it is sent only once the last item
        // has gone.
        if (m_list->count() == 0)
            emit listChanged(false);
        break;
    }
    default:
        break;
    }
}
