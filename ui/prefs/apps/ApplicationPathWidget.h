// ui/prefs/apps/ApplicationPathWidget.h
// The "Application paths" preference page: the user directory and the source, telnet and tn3270 programs.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QLineEdit;

// The windows storage file and e-mail client fields are filled only by their "Choose" buttons
// and stored nowhere.
class ApplicationPathWidget : public ConfigureWidget {
    Q_OBJECT
public:
    ApplicationPathWidget(QWidget* parent, const char* name, bool margin);
    ~ApplicationPathWidget() override;

    void readSettings(bool defaults) override;
    // A user directory that is not an existing directory is not stored (a box says so): the
    // old one stays, so the files the browser keeps there are still saved. The rest is stored.
    void writeSettings() override;

public slots:
    void slotChooseUserDir();
    void slotChooseWindowsFile();
    void slotChooseSourceViewer();
    void slotChooseTelnet();
    void slotChooseTN3270();
    void slotChooseEmailClient();

private:
    void chooseFile(QLineEdit* field);

    QLineEdit* m_userDirectory;
    QLineEdit* m_windowsFile;
    QLineEdit* m_sourceViewer;
    QLineEdit* m_telnet;
    QLineEdit* m_tn3270;
    QLineEdit* m_emailClient;
};
