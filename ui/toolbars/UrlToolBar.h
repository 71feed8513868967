// ui/toolbars/UrlToolBar.h
// The address toolbar of a document window: address history, zoom field, state buttons, and the progress row of a load.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QToolBar>

class DocProgress;
class DocumentStateButton;
class DocumentWindow;
class ImageStateButton;
class ProgressLabel;
class QComboBox;
class QLabel;
class UrlDragLabel;
class QMainWindow;
class SecurityStateButton;
class ToolBarButton;

// Two rows side by side, one shown at a time: the address row (location label, history
// field, zoom field and the three state buttons) and, while a document loads, the progress
// row (stop button, document progress, images, bytes, speed, time passed, status text).
// Byte counts are 64-bit; the images loaded never go below 0.
class UrlToolBar : public QToolBar {
    Q_OBJECT
public:
    // Texts of this many characters or more are no address.
    static constexpr int kMaxAddressLength = 4095;

    UrlToolBar(QMainWindow* parent, DocumentWindow* window, const char* name);

    // The zoom texts, "20%" to "1000%".
    static const QStringList& zoomTexts();
    // Selects the entry of exactly this address, or puts it at the top and selects it. Entries
    // show the address without its password; choosing one opens the full address.
    void setUrl(const QString& url);
    // The full address of the shown entry, or the text typed.
    QString currentUrl() const;
    // The address as the field shows it: a password in it as "*****".
    static QString shownAddress(const QString& url);
    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    QComboBox* historyField() const { return m_history; }
    QComboBox* zoomField() const { return m_zoom; }
    bool isLoading() const { return m_loading; }
    int buttonLayout() const { return m_layout; }
    qint64 totalData() const { return m_total; }
    qint64 bytesLoaded() const { return m_bytes; }
    uint imagesLoaded() const { return m_imagesLoaded; }
    uint imagesTotal() const { return m_imagesTotal; }
    // The byte and speed texts of the progress row.
    static QString ByteText(qint64 bytes);
    static QString SpeedText(qint64 bytes, qint64 seconds);

public slots:
    // The address field takes the keyboard focus with its text selected.
    void setFocus();
    void startLoading();
    void stopLoading();
    void slotCancelDownload();
    void setProgress(qint64 bytes);
    void setTotalData(qint64 bytes);
    void setImagesCount(uint count);
    void setImagesPending(uint pending);
    // Shown as the status; a message naming an http or https address puts it in the field.
    void setProgressMessage(const QString& message);
    void slotSetSecurityLevel(int level, const QString& text);
    void zoomHandler(const QString& text);
    void back();
    void forward();
    void setButtonLayout(int layout);
    void reconfigure();
    void emitBackForward() {}
    void imageLoadingHandler() {}
    void docSettingsHandler() {}

signals:
    void newUrl(const QString& url);
    void newZoomFactor(int percent);
    void imageStateChanged(int state);
    void cssSettings(bool on);
    void cancelDownload();
    void setToolbarSecurityState(int state);
    void setToolbarSecurityText(const QString& text);
    void buttonLayoutChanged(int layout);
    void preferenceClicked();

protected:
    void timerEvent(QTimerEvent* event) override;
    // A right-button press on a state button, the location label or the stop button runs
    // the toolbar's menu: place (top, bottom, off), layout and properties.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void historyHandler(int index);
    void runMenu();
    void showRow(bool progress);
    void updateImages();
    qint64 elapsedSeconds() const;

    DocumentWindow* m_window;
    bool m_loading = false;
    int m_layout = 2;
    SecurityStateButton* m_security;
    ImageStateButton* m_image;
    DocumentStateButton* m_document;
    QWidget* m_progressRow;
    QWidget* m_addressRow;
    ToolBarButton* m_stop;
    DocProgress* m_docProgress;
    ProgressLabel* m_imageProgress;
    ProgressLabel* m_byteProgress;
    ProgressLabel* m_speed;
    ProgressLabel* m_timePassed;
    ProgressLabel* m_status;
    UrlDragLabel* m_location;
    QComboBox* m_history;
    QComboBox* m_zoom;
    qint64 m_total = 0;
    qint64 m_bytes = 0;
    uint m_imagesLoaded = 0;
    uint m_imagesTotal = 0;
    QElapsedTimer m_clock;
    int m_timer = -1;
    bool m_zoomReturnSeen = false;
    QString m_title;
};
