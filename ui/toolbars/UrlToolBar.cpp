// ui/toolbars/UrlToolBar.cpp
// The address toolbar of a document window: the editable history of the window's addresses.
#include "ui/toolbars/UrlToolBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>

UrlToolBar::UrlToolBar(QMainWindow* parent, DocumentWindow* window, const char* name)
    : QToolBar(parent),
      m_window(window)
{
    setObjectName(QString::fromLatin1(name));
    setMovable(true);
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_history = new QComboBox(this);
    m_history->setObjectName(QStringLiteral("document history"));
    m_history->setEditable(true);
    m_history->setInsertPolicy(QComboBox::InsertAtTop);
    m_history->setDuplicatesEnabled(false);
    m_history->setMinimumWidth(1);
    m_history->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_history->setMaxCount(1000);
    addWidget(m_history);
    connect(m_history, &QComboBox::activated, this, &UrlToolBar::historyHandler);
}

void UrlToolBar::historyHandler(int index)
{
    const QString text = m_history->itemText(index);
    // Blanks and over-long texts are no address: they leave no entry behind and open nothing.
    if (text.trimmed().isEmpty() || text.size() >= kMaxAddressLength) {
        m_history->removeItem(index);
        return;
    }
    emit newUrl(text);
}

void UrlToolBar::setUrl(const QString& url)
{
    const int index = m_history->findText(url, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        m_history->setCurrentIndex(index);
    } else {
        m_history->insertItem(0, url);
        m_history->setCurrentIndex(0);
    }
    // An edited text stays in the line until the index changes; show the address itself.
    m_history->setEditText(url);
}

QString UrlToolBar::currentUrl() const
{
    return m_history->currentText();
}

void UrlToolBar::setFocus()
{
    m_history->setFocus(Qt::ShortcutFocusReason);
    if (QLineEdit* line = m_history->lineEdit())
        line->selectAll();
}

void UrlToolBar::setProgressMessage(const QString& message)
{
    if ((message.size() > 6 && message.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) ||
        (message.size() > 7 && message.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)))
        setUrl(message);
}
