// ui/dnd/DndFilter.cpp
// The event filter that takes address drops on the workspace and the document windows and hands each address on.
#include "ui/dnd/DndFilter.h"

#include "ui/dnd/TirelDrag.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

// Turns drops of addresses into urlDecoded signals. eventFilter judges drags by their formats
// alone; on a drop, droppedUrls decodes the list, openableUrls filters it and confirmOpen may ask
// the user. The Control key is read through a replaceable probe, held in a static object that is
// never deleted.
DndFilter::ControlProbe& InstalledProbe()
{
    static DndFilter::ControlProbe* probe = new DndFilter::ControlProbe;
    return *probe;
}

}  // namespace

DndFilter::DndFilter(QObject* parent, bool flag) : QObject(parent), m_flag(flag)
{
    setObjectName(QStringLiteral("dndfilter"));
}

DndFilter::~DndFilter() = default;

QStringList DndFilter::openableUrls(const QStringList& urls)
{
    static const char* const kSchemes[] = {"http:", "https:", "ftp:", "gopher:", "wais:", "file:"};
    QStringList kept;
    for (const QString& url : urls) {
        const QString text = url.trimmed();
        for (const char* scheme : kSchemes) {
            if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive) && text.size() > int(qstrlen(scheme))) {
                kept.append(text);
                break;
            }
        }
    }
    return kept;
}

bool DndFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends drag events only to widgets that accept drops, so whichever event arrives first
    // switches this on.
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->acceptDrops())
        widget->setAcceptDrops(true);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (TirelDrag::canDecode(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Refused drags are consumed too, so the widget's own drag handling does not run.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Read before droppedUrls, which may open a question box; by the time that is answered the
        // key may have been released.
        const bool control = controlPressed();
        QStringList urls;
        if (!droppedUrls(qobject_cast<QWidget*>(this->parent()), drop->mimeData(), &urls)) {
            drop->ignore();
            return true;
        }
        QObject* target = watched;
        for (const QString& url : urls) {
            emit urlDecoded(url, target, control);
            target = nullptr;
        }
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

bool DndFilter::droppedUrls(QWidget* parent, const QMimeData* data, QStringList* urls)
{
    QStringList decoded;
    if (!TirelDrag::decodeUriList(data, decoded))
        return false;
    *urls = openableUrls(decoded);
    // The count is capped to fit an int, and limit 0 selects the default. After a refusal the list
    // is still filled, so callers must go by the result.
    return !urls->isEmpty() && confirmOpen(parent, static_cast<int>(std::min<qsizetype>(urls->size(), INT_MAX)), 0);
}

bool DndFilter::confirmOpen(QWidget* parent, int count, int limit)
{
    if (limit < 1)
        limit = TirelDrag::kDefaultOpenLimit;
    // With the limit at 5, four documents open without a question and five bring up the box.
    if (count < limit)
        return true;
    QMessageBox box(QMessageBox::Information, tr("Open document"),
                    tr("You are about to open %1 documents.\n\nProceeed?").arg(count), QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(tr("No"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Anything but a click on Yes counts as a refusal, including Escape and the default button,
    // which are both No.
    return box.clickedButton() == yes;
}

bool DndFilter::controlPressed()
{
    // An empty function tests as false, so installing an empty probe brings back the real keyboard
    // query.
    if (const ControlProbe& probe = InstalledProbe())
        return probe();
    // Asks the display for the keyboard state now (not the state of the last event).
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

void DndFilter::setControlProbe(ControlProbe probe)
{
    InstalledProbe() = std::move(probe);
}
