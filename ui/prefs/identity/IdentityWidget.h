// ui/prefs/identity/IdentityWidget.h
// The personal information page: name, postal address, telephone, fax, e-mail, home page and three special texts.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"
#include "ui/prefs/identity/PersonalInfo.h"

class QLineEdit;

// In page form it reads and stores the "Personal Info" preferences; in dialog form it neither
// reads nor stores, and its caller moves the texts through the field accessors.
class IdentityWidget : public ConfigureWidget {
    Q_OBJECT
public:
    IdentityWidget(QWidget* parent, const char* name, bool margin, bool dialogForm);
    ~IdentityWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    // An index of 13 or more sets nothing and reads an empty text.
    void setField(int index, const QString& text);
    QString field(int index) const;
    void getFields(QString fields[kPersonalInfoFields]) const;
    void setFields(const QString fields[kPersonalInfoFields]);

private:
    QLineEdit* m_fields[kPersonalInfoFields];
    bool m_dialogForm;
};
