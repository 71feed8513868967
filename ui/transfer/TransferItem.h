// ui/transfer/TransferItem.h
// One row of the transfer window: a download's address, its file, and the figures and pictures it shows.
#pragma once

#include "url/registry/Url.h"

#include <QElapsedTimer>
#include <QString>
#include <QTreeWidgetItem>

class QTreeWidget;

// Reads the load's figures from the URL layer at each refresh until the load stops running,
// then keeps its last pictures and texts.
class TransferItem : public QTreeWidgetItem {
public:
    // Columns of the list.
    enum Column {
        StatusColumn,
        NameColumn,
        ProgressColumn,
        RemainingColumn,
        SpeedColumn
    };

    TransferItem(QTreeWidget* list, const Url& url, const QString& fileName);

    // Reads the figures and refreshes the row; nothing once the row is finished.
    void update();

    QString sourceText() const;
    QString destinationText() const;
    QString sizeText() const;
    QString transferredText() const;
    QString elapsedText() const;
    QString speedText() const;
    QString timeRemainingText() const;

    const QString& displayName() const { return m_displayName; }
    const Url& url() const { return m_url; }
    bool isFinished() const { return m_finished; }
    // The bar's step shown, -1 while it is the empty bar.
    int progressStep() const { return m_progressStep; }
    // The load status read at the last refresh (-1 before the first).
    int lastStatus() const { return m_lastStatus; }

private:
    // The announced size (0 unknown), the bytes stored and the load status, as the URL layer
    // tells them now.
    qint64 total() const;
    qint64 loaded() const;
    int status() const;
    qint64 rate() const;

    QString m_displayName;
    QString m_fileName;
    Url m_url;
    QElapsedTimer m_started;
    int m_progressStep = -1;
    int m_sizeClass = 0;
    bool m_finished = false;
    qint64 m_lastLoaded = 0;
    int m_lastStatus = -1;
};
