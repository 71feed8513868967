// ui/toolbars/UrlToolBar.h
// The address toolbar of a document window: the editable history of the window's addresses.
#pragma once

#include <QString>
#include <QToolBar>

class DocumentWindow;
class QComboBox;
class QMainWindow;

// For now the address field alone ("document history", newest first): Enter emits newUrl
// with the field's text. The zoom field, the state buttons and the progress row join it
// later; their slots exist and do what they can without them.
class UrlToolBar : public QToolBar {
    Q_OBJECT
public:
    // Texts of this many characters or more are no address.
    static constexpr int kMaxAddressLength = 4095;

    UrlToolBar(QMainWindow* parent, DocumentWindow* window, const char* name);

    // Selects the entry of exactly this address, or puts it at the top and selects it. Entries
    // show the address without its password; choosing one opens the full address.
    void setUrl(const QString& url);
    // The full address of the shown entry, or the text typed.
    QString currentUrl() const;
    // The address as the field shows it: a password in it as "*****".
    static QString shownAddress(const QString& url);
    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }
    QComboBox* historyField() const { return m_history; }

public slots:
    // The address field takes the keyboard focus with its text selected.
    void setFocus();
    void startLoading() {}
    void stopLoading() {}
    // A progress message naming an http or https address puts that address in the field.
    void setProgressMessage(const QString& message);

signals:
    void newUrl(const QString& url);

private:
    void historyHandler(int index);

    DocumentWindow* m_window;
    QComboBox* m_history;
    QString m_title;
};
