// ui/dialogs/prompts/SelectUnknownDocDialog.h
// The dialog for a document of unknown type: save it, show it in the browser, or cancel the transfer.
#pragma once

#include "ui/dialogs/DialogBase.h"
#include "url/registry/Url.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class Window;

// One instance serves the program: made on the first request as a child of that request's
// document window, and made again when that window took it away. Each request re-targets it
// (window, frame id, address, type) and shows it without waiting; the buttons act later on
// the window of the last request, and only while that window still exists.
class SelectUnknownDocDialog : public DialogBase {
    Q_OBJECT
public:
    SelectUnknownDocDialog(QWidget* parent, const char* name = "Unknown Document");
    ~SelectUnknownDocDialog() override;

    // Shows the shared dialog for the request and returns at once.
    static SelectUnknownDocDialog* exec(Window* window, const Url& url, int docManagerId);
    // The shared instance, or null.
    static SelectUnknownDocDialog* instance();

    int docManagerId() const { return m_docManagerId; }
    void setDocManagerId(int id) { m_docManagerId = id; }
    const Url& url() const { return m_url; }
    void setUrl(const Url& url) { m_url = url; }
    // The window the buttons act on, or null once it is gone.
    Window* targetWindow() const;
    QString typeText() const;
    // Shows a MIME type without a request (tools).
    void setTypeText(const QString& type);

public slots:
    void slotShow() {}
    void slotSelectApplication() {}

protected slots:
    void slotHelp() override;
    void slotDefault() override;
    void slotUser3() override;
    void slotUser2() override;
    void slotUser1() override;

private:
    void setTarget(Window* window, const Url& url, int docManagerId);
    // Reloads the address when the stop left only part of its data, so that the action
    // works on the whole document; false when the data is complete and it acts at once.
    bool reloadForAction(int viewerAction);

    QComboBox* m_applicationCombo = nullptr;
    QLabel* m_typeLabel = nullptr;
    QPushButton* m_showButton = nullptr;
    QPushButton* m_browseButton = nullptr;
    Url m_url;
    int m_docManagerId = -1;
    Window* m_window = nullptr;
    QPointer<QWidget> m_windowWidget;
    bool m_guarded = false;
};
