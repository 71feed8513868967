// ui/transfer/TransferItem.cpp
// One row of the transfer window: a download's address, its file, and the figures and pictures it shows.
#include "ui/transfer/TransferItem.h"

#include "ui/transfer/TransferPictures.h"
#include "ui/transfer/TransferTexts.h"
#include "url/registry/UrlRecord.h"

#include <QFileInfo>
#include <QTreeWidget>

// Shows one download as a list row, reading the byte counts and load status afresh from the URL
// layer at each refresh. The constructor paints the empty bar, starts the clock and runs the first
// update(); each later update() redraws the pictures and texts until it meets a status other than
// loading. The text methods take the same figures and leave the wording to TransferTexts, so they
// can still be called after the row has finished.
TransferItem::TransferItem(QTreeWidget* list, const Url& url, const QString& fileName)
    : QTreeWidgetItem(list),
      m_displayName(QFileInfo(fileName).fileName()),
      m_fileName(fileName),
      m_url(url)
{
    const qint64 size = total();
    m_sizeClass = size > 1048576 ? 2 : size > 1024 ? 1 : 0;
    setText(NameColumn, m_displayName);
    setIcon(ProgressColumn, TransferPictures::ProgressPicture(-1));
    // Must run before update(), whose speed and remaining-time texts read this clock through
    // rate().
    m_started.start();
    update();
}

qint64 TransferItem::total() const
{
    // An empty address has no record to ask, so the size comes out as 0, which counts as unknown.
    UrlRecord* record = m_url.IsEmpty() ? nullptr : m_url.GetRep()->GetRep(true);
    return record ? static_cast<qint64>(record->GetContentLength()) : 0;
}

qint64 TransferItem::loaded() const
{
    UrlRecord* record = m_url.IsEmpty() ? nullptr : m_url.GetRep()->GetRep(true);
    return record ? static_cast<qint64>(record->DataPresent(false)) : 0;
}

int TransferItem::status() const
{
    return m_url.IsEmpty() ? URL_NOT_LOADED : m_url.GetRep()->GetLoadStatus(true);
}

qint64 TransferItem::rate() const
{
    // An average since the row was made, not the speed of the moment: 10000 bytes after 5000 ms
    // give 2000.
    return TransferTexts::Rate(loaded(), m_started.elapsed());
}

void TransferItem::update()
{
    if (m_finished)
        return;
    const qint64 now = loaded();
    const int state = status();
    // Compared before the two fields are overwritten below, otherwise nothing would ever count as
    // changed.
    const bool changed = now != m_lastLoaded || state != m_lastStatus;
    m_lastLoaded = now;
    m_lastStatus = state;
    // Set before the drawing, so this last pass still paints the final picture and figures; the
    // next call returns at the top.
    if (state != URL_LOADING)
        m_finished = true;

    switch (state) {
    case URL_LOADED:
        setIcon(StatusColumn, TransferPictures::StatusPicture(TransferPictures::Status::Loaded));
        break;
    case URL_LOADING:
    case 6:
        // The two forms take turns while data arrives.
        setIcon(StatusColumn,
                TransferPictures::StatusPicture(changed ? TransferPictures::Status::Running
                                                        : TransferPictures::Status::RunningIdle));
        break;
    case URL_LOAD_STOPPED:
        setIcon(StatusColumn, TransferPictures::StatusPicture(TransferPictures::Status::Stopped));
        break;
    case URL_LOAD_FAILED:
        setIcon(StatusColumn, TransferPictures::StatusPicture(TransferPictures::Status::Failed));
        break;
    default:
        break;
    }

    const int step = TransferTexts::ProgressStep(now, total());
    // An unknown total gives -1 and leaves the bar as it is; step 3 fills four segments, once,
    // until the step changes.
    if (step >= 0 && step != m_progressStep) {
        setIcon(ProgressColumn, TransferPictures::ProgressPicture(step));
        m_progressStep = step;
    }
    setText(ProgressColumn, TransferTexts::LoadedText(now));
    setText(RemainingColumn, timeRemainingText());
    setText(SpeedColumn, speedText());
}

QString TransferItem::sourceText() const
{
    // Shown on screen: a password in the address is masked.
    const char* name = m_url.IsEmpty() ? nullptr : m_url.Name(URL_NAME_MASKED);
    return QString::fromLatin1(name ? name : "");
}

QString TransferItem::destinationText() const
{
    return m_fileName;
}

QString TransferItem::sizeText() const
{
    return TransferTexts::SizeText(total());
}

QString TransferItem::transferredText() const
{
    return TransferTexts::TransferredText(loaded());
}

QString TransferItem::elapsedText() const
{
    // Whole seconds, rounded down: 1999 ms show as 1.
    return QString::number(m_started.elapsed() / 1000);
}

QString TransferItem::speedText() const
{
    return TransferTexts::SpeedText(rate());
}

QString TransferItem::timeRemainingText() const
{
    return TransferTexts::TimeRemainingText(loaded(), total(), rate());
}
