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

QString UrlToolBar::shownAddress(const QString& url)
{
    // The password of "scheme://user:password@host..." is shown as stars; the rest as given.
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return url;
    const qsizetype start = scheme + 3;
    qsizetype end = url.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = url.indexOf(stop, start);
        if (at >= 0 && at < end)
            end = at;
    }
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at < start)
        return url;
    const qsizetype colon = url.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || colon > at || colon + 1 == at)
        return url;
    return url.left(colon + 1) + QStringLiteral("*****") + url.mid(at);
}

void UrlToolBar::historyHandler(int index)
{
    const QString text = m_history->itemText(index);
    const QString kept = m_history->itemData(index, Qt::UserRole).toString();
    // A typed entry leaves the list: the opened address comes back in its shown form.
    if (kept.isEmpty())
        m_history->removeItem(index);
    const QString address = kept.isEmpty() ? text : kept;
    // Blanks and over-long texts are no address: they leave no entry behind and open nothing.
    if (address.trimmed().isEmpty() || address.size() >= kMaxAddressLength)
        return;
    emit newUrl(address);
}

void UrlToolBar::setUrl(const QString& url)
{
    const QString shown = shownAddress(url);
    const int index = m_history->findData(url, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        m_history->setCurrentIndex(index);
    } else {
        m_history->insertItem(0, shown, url);
        m_history->setCurrentIndex(0);
    }
    // An edited text stays in the line until the index changes; show the address itself.
    m_history->setEditText(shown);
}

QString UrlToolBar::currentUrl() const
{
    // The full address behind the shown entry; a text being typed as it is.
    const int index = m_history->currentIndex();
    if (index >= 0 && m_history->currentText() == m_history->itemText(index)) {
        const QString kept = m_history->itemData(index, Qt::UserRole).toString();
        if (!kept.isEmpty())
            return kept;
    }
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
