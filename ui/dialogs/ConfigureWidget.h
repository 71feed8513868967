// ui/dialogs/ConfigureWidget.h
// The base of every preference page and dialog body: filled once on first showing, stored on request, with help.
#pragma once

#include <QWidget>

// A page reads its widgets from the preferences the first time it is shown after
// construction or resetLoaded; the dialog holding it asks for writeSettings and showHelp.
class ConfigureWidget : public QWidget {
    Q_OBJECT
public:
    explicit ConfigureWidget(QWidget* parent = nullptr, const char* name = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~ConfigureWidget() override;

    bool isLoaded() const { return m_loaded; }
    void resetLoaded() { m_loaded = false; }

    // Fills the widgets from the preferences (with true, from the default values).
    virtual void readSettings(bool defaults);
    // Stores the widgets' values into the preferences.
    virtual void writeSettings();
    // Shows help for the page; the base says there is none yet.
    virtual void showHelp();

    void setVisible(bool visible) override;

public slots:
    void show();

private:
    bool m_loaded = false;
};
