// ui/toolbars/UrlToolBar.cpp
// The address toolbar of a document window: address history, zoom field, state buttons, and the progress row of a load.
#include "ui/toolbars/UrlToolBar.h"

#include "core/prefs/Prefs.h"
#include "ui/dnd/UrlDragLabel.h"
#include "ui/document/DocumentWindow.h"
#include "ui/toolbars/DocProgress.h"
#include "ui/toolbars/DocumentStateButton.h"
#include "ui/toolbars/ImageStateButton.h"
#include "ui/toolbars/ProgressLabel.h"
#include "ui/toolbars/SecurityStateButton.h"
#include "ui/toolbars/ToolBarButton.h"
#include "url/registry/UrlRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

#include <cmath>
#include <initializer_list>
#include <cstdio>

namespace {

// The layout last chosen for any address toolbar; new ones start with it (-1: none yet).
int g_lastLayout = -1;

const Prefs* CurrentPrefs()
{
    const UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

}  // namespace

const QStringList& UrlToolBar::zoomTexts()
{
    static const QStringList texts = {QStringLiteral("20%"),  QStringLiteral("30%"),  QStringLiteral("50%"),
                                      QStringLiteral("70%"),  QStringLiteral("80%"),  QStringLiteral("90%"),
                                      QStringLiteral("100%"), QStringLiteral("110%"), QStringLiteral("120%"),
                                      QStringLiteral("150%"), QStringLiteral("180%"), QStringLiteral("200%"),
                                      QStringLiteral("250%"), QStringLiteral("300%"), QStringLiteral("400%"),
                                      QStringLiteral("500%"), QStringLiteral("600%"), QStringLiteral("700%"),
                                      QStringLiteral("800%"), QStringLiteral("900%"), QStringLiteral("1000%")};
    return texts;
}

UrlToolBar::UrlToolBar(QMainWindow* parent, DocumentWindow* window, const char* name)
    : QToolBar(parent),
      m_window(window)
{
    setObjectName(QString::fromLatin1(name));
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    const Prefs* prefs = CurrentPrefs();
    m_security = new SecurityStateButton(this);
    const int images = prefs && prefs->GetLoadFigures() ? 2 : prefs && prefs->GetShowFigures() ? 1 : 0;
    m_image = new ImageStateButton(this, images);
    m_document = new DocumentStateButton(this);

    auto* rows = new QWidget(this);
    // The rows stretch with the bar and never push themselves into its overflow menu.
    rows->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    rows->setMinimumWidth(1);
    auto* rowsLayout = new QHBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);

    m_progressRow = new QWidget(rows);
    auto* progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(2);
    m_stop = new ToolBarButton(m_progressRow, "stop loading");
    m_stop->setText(tr("Stop"));
    m_stop->setToolbarImage(1, 16);
    progress->addWidget(m_stop);
    m_docProgress = new DocProgress(m_progressRow);
    progress->addWidget(m_docProgress, 0, Qt::AlignVCenter);
    m_imageProgress = new ProgressLabel(m_progressRow, "images progress", 4, Qt::AlignCenter);
    progress->addWidget(m_imageProgress, 0, Qt::AlignVCenter);
    m_byteProgress = new ProgressLabel(m_progressRow, "byte progress", 6, Qt::AlignCenter);
    progress->addWidget(m_byteProgress, 0, Qt::AlignVCenter);
    m_speed = new ProgressLabel(m_progressRow, "speed progress", 6, Qt::AlignCenter);
    progress->addWidget(m_speed, 0, Qt::AlignVCenter);
    m_timePassed = new ProgressLabel(m_progressRow, "time passed", 4, Qt::AlignCenter);
    progress->addWidget(m_timePassed, 0, Qt::AlignVCenter);
    m_status = new ProgressLabel(m_progressRow, "status", 0, Qt::AlignLeft | Qt::AlignVCenter);
    progress->addWidget(m_status, 1, Qt::AlignVCenter);
    rowsLayout->addWidget(m_progressRow, 1);

    m_addressRow = new QWidget(rows);
    auto* address = new QHBoxLayout(m_addressRow);
    address->setContentsMargins(0, 0, 0, 0);
    address->setSpacing(2);
    m_location = new UrlDragLabel(tr("Location:"), m_addressRow, "location");
    m_location->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_location->setIndent(4);
    address->addWidget(m_location);
    m_history = new QComboBox(m_addressRow);
    m_history->setObjectName(QStringLiteral("document history"));
    m_history->setEditable(true);
    m_history->setInsertPolicy(QComboBox::InsertAtTop);
    m_history->setDuplicatesEnabled(false);
    m_history->setMinimumWidth(1);
    m_history->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_history->setMaxCount(1000);
    address->addWidget(m_history, 1);
    m_zoom = new QComboBox(m_addressRow);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->addItems(zoomTexts());
    m_zoom->setCurrentIndex(static_cast<int>(zoomTexts().indexOf(QStringLiteral("100%"))));
    m_zoom->setFixedWidth(5 * QFontMetrics(font()).maxWidth());
    address->addWidget(m_zoom);
    rowsLayout->addWidget(m_addressRow, 0);

    addWidget(m_security);
    addWidget(m_image);
    addWidget(m_document);
    addWidget(rows);

    connect(m_history, &QComboBox::activated, this, &UrlToolBar::historyHandler);
    // Return in the field reads what it holds; a text chosen from the list is read as chosen.
    // The field's line passes an unused Return on to the field, which hands it to the line
    // again: one key press is read once.
    connect(m_zoom->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_zoomReturnSeen)
            return;
        m_zoomReturnSeen = true;
        QTimer::singleShot(0, this, [this] { m_zoomReturnSeen = false; });
        zoomHandler(m_zoom->currentText());
    });
    connect(m_zoom->view(), &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { zoomHandler(index.data().toString()); });
    connect(m_image, &ImageStateButton::stateChanged, this, &UrlToolBar::imageStateChanged);
    connect(m_document, &DocumentStateButton::documentEnabled, this, &UrlToolBar::cssSettings);
    connect(m_stop, &QToolButton::clicked, this, &UrlToolBar::cancelDownload);
    connect(this, &UrlToolBar::setToolbarSecurityState, m_security, &SecurityStateButton::setSecurityState);
    connect(this, &UrlToolBar::setToolbarSecurityText, m_security, &SecurityStateButton::setSecurityText);

    // A right-button press on these opens the toolbar's menu.
    for (QWidget* filtered : std::initializer_list<QWidget*> {m_security, m_image, m_document, m_location, m_stop})
        filtered->installEventFilter(this);

    showRow(false);
    m_layout = g_lastLayout < 0 ? 2 : g_lastLayout;
    reconfigure();
}

void UrlToolBar::showRow(bool progress)
{
    m_loading = progress;
    m_progressRow->setVisible(progress);
    m_addressRow->setVisible(!progress);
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
    // The label drags the address as it is shown: a password stays hidden.
    m_location->setUrl(shown);
}

void UrlToolBar::setTitle(const QString& title)
{
    m_title = title;
    m_location->setTitle(title);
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

void UrlToolBar::startLoading()
{
    showRow(true);
    m_total = m_bytes = 0;
    m_imagesLoaded = m_imagesTotal = 0;
    m_docProgress->reset();
    updateImages();
    m_byteProgress->setLine(ByteText(0));
    m_speed->setLine(SpeedText(0, 0));
    m_status->setLine(QString());
    m_clock.start();
    if (m_timer < 0)
        m_timer = startTimer(200);
    m_timePassed->setLine(QStringLiteral("00:00"));
}

void UrlToolBar::stopLoading()
{
    showRow(false);
    if (m_timer >= 0) {
        killTimer(m_timer);
        m_timer = -1;
    }
    m_docProgress->reset();
}

void UrlToolBar::slotCancelDownload()
{
    showRow(false);
    if (m_timer >= 0) {
        killTimer(m_timer);
        m_timer = -1;
    }
}

qint64 UrlToolBar::elapsedSeconds() const
{
    return m_clock.isValid() ? (m_clock.elapsed() + 500) / 1000 : 0;
}

void UrlToolBar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return QToolBar::timerEvent(event);
    const qint64 seconds = elapsedSeconds();
    m_timePassed->setLine(
        QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

QString UrlToolBar::ByteText(qint64 bytes)
{
    return bytes > 1023 ? QStringLiteral("%1 kB").arg(bytes / 1024) : QStringLiteral("%1 B").arg(bytes);
}

QString UrlToolBar::SpeedText(qint64 bytes, qint64 seconds)
{
    if (bytes <= 0 || seconds <= 0)
        return QString();
    const qint64 rate = bytes / seconds;
    if (rate > 1023) {
        char text[64];
        std::snprintf(text, sizeof text, "%5.1f kB/s", static_cast<double>(rate) / 1024.0);
        return QString::fromLatin1(text);
    }
    return QStringLiteral("%1 B/s").arg(rate);
}

void UrlToolBar::setProgress(qint64 bytes)
{
    bytes = std::max<qint64>(bytes, 0);
    // More than announced: the bar never shows complete before the load ends.
    if (m_total < bytes)
        m_total = bytes + 1;
    m_bytes = bytes;
    m_docProgress->setProgress(m_bytes, m_total);
    m_byteProgress->setLine(ByteText(m_bytes));
    m_speed->setLine(SpeedText(m_bytes, elapsedSeconds()));
}

void UrlToolBar::setTotalData(qint64 bytes)
{
    m_total = std::max<qint64>(bytes, 0);
    m_docProgress->reset();
    m_docProgress->setProgress(m_bytes, m_total);
}

void UrlToolBar::updateImages()
{
    m_imageProgress->setLine(QStringLiteral("%1:%2").arg(m_imagesLoaded).arg(m_imagesTotal));
}

void UrlToolBar::setImagesCount(uint count)
{
    m_imagesTotal = count;
    updateImages();
}

void UrlToolBar::setImagesPending(uint pending)
{
    m_imagesLoaded = pending >= m_imagesTotal ? 0 : m_imagesTotal - pending;
    updateImages();
}

void UrlToolBar::setProgressMessage(const QString& message)
{
    m_status->setLine(message);
    if ((message.size() > 6 && message.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) ||
        (message.size() > 7 && message.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)))
        setUrl(message);
}

void UrlToolBar::slotSetSecurityLevel(int level, const QString& text)
{
    int state = 0;
    if (level == 1 || level == 2)
        state = 1;
    else if (level == 3 || level == 4)
        state = 2;
    else if (level == 5 || level == 6)
        state = 3;
    else if (level != 0)
        std::fprintf(stderr, "Security level - %d\n", level);
    emit setToolbarSecurityState(state);
    emit setToolbarSecurityText(text);
}

void UrlToolBar::zoomHandler(const QString& text)
{
    QString number = text;
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool ok = false;
    const int percent = number.toInt(&ok, 10);
    if (ok)
        emit newZoomFactor(percent);
}

void UrlToolBar::back()
{
    const int index = m_history->currentIndex();
    if (index >= 0 && index + 1 < m_history->count())
        emit newUrl(m_history->itemData(index + 1, Qt::UserRole).toString());
}

void UrlToolBar::forward()
{
    const int index = m_history->currentIndex();
    if (index > 0)
        emit newUrl(m_history->itemData(index - 1, Qt::UserRole).toString());
}

void UrlToolBar::setButtonLayout(int layout)
{
    const int height =
        std::max({m_location->sizeHint().height(), m_stop->sizeHint().height(), m_security->sizeHint().height()});
    m_progressRow->setFixedHeight(height);
    m_addressRow->setFixedHeight(height);
    if (layout < 0 || layout > 2)
        return;
    const bool buttons = layout != 1;
    for (QAction* action : actions()) {
        QWidget* widget = widgetForAction(action);
        if (widget == m_security || widget == m_image || widget == m_document)
            action->setVisible(buttons);
    }
    m_location->setVisible(layout != 0);
    m_zoom->setVisible(layout != 1);
    m_layout = layout;
    g_lastLayout = layout;
}

void UrlToolBar::reconfigure()
{
    const Prefs* prefs = CurrentPrefs();
    const int type = prefs ? prefs->GetProgressButtonType() : 2;
    const int look = type == 0 ? 1 : type == 1 ? 2 : 3;
    const bool border = !prefs || prefs->GetButtonBorder() != 0;
    ToolBarButton* buttons[] = {m_security, m_image, m_document, m_stop};
    int widest = 0;
    for (ToolBarButton* button : buttons) {
        button->setLook(look);
        button->setBorder(border);
        button->setNaturalWidth();
        widest = std::max(widest, button->sizeHint().width());
    }
    const bool natural = !prefs || prefs->GetButtonWidthType() == 0 || look == 1;
    if (!natural) {
        for (ToolBarButton* button : buttons)
            button->setFixedWidth(widest);
    }
    setButtonLayout(m_layout);
}

bool UrlToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // The context-menu event that follows the right press stops here: passed on, it would
    // reach the window, which opens its list of bars over the toolbar's menu.
    if (event->type() == QEvent::ContextMenu) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        return QToolBar::eventFilter(watched, event);
    runMenu();
    return true;
}

void UrlToolBar::runMenu()
{
    auto* owner = qobject_cast<QMainWindow*>(parentWidget());
    const bool shown = isVisible();
    const bool top = owner && owner->toolBarArea(this) == Qt::TopToolBarArea;
    QMenu menu(this);
    auto addEntry = [](QMenu* into, const QString& text, int id, bool checked) {
        QAction* entry = into->addAction(text);
        entry->setData(id);
        entry->setCheckable(true);
        entry->setChecked(checked);
        return entry;
    };
    addEntry(&menu, tr("&Top"), 3, shown && top);
    addEntry(&menu, tr("&Bottom"), 4, shown && !top);
    addEntry(&menu, tr("&Off"), 5, !shown);
    menu.addSeparator();
    QMenu* layouts = menu.addMenu(tr("Layout"));
    addEntry(layouts, tr("&Standard"), 0, m_layout == 0);
    addEntry(layouts, tr("&Minimal"), 1, m_layout == 1);
    addEntry(layouts, tr("&Full"), 2, m_layout == 2);
    menu.addSeparator();
    menu.addAction(tr("&Properties..."))->setData(6);
    // The toolbar may go while the menu runs (its window closed): nothing is done then.
    QPointer<UrlToolBar> self = this;
    QAction* chosen = menu.exec(QCursor::pos());
    if (!self || !chosen)
        return;
    switch (const int id = chosen->data().toInt()) {
    case 0:
    case 1:
    case 2:
        setButtonLayout(id);
        emit buttonLayoutChanged(id);
        break;
    case 3:
    case 4:
        // Only this window's toolbar moves; the preference stays as it is.
        if (owner) {
            owner->addToolBar(id == 3 ? Qt::TopToolBarArea : Qt::BottomToolBarArea, this);
            show();
        }
        break;
    case 5:
        hide();
        break;
    case 6:
        emit preferenceClicked();
        break;
    default:
        break;
    }
}
