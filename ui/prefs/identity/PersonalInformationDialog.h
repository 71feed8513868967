// ui/prefs/identity/PersonalInformationDialog.h
// "Personal information": the personal texts in dialog form; OK only closes, the caller takes the fields.
#pragma once

#include "ui/prefs/identity/PersonalInfo.h"
#include "ui/prefs/standalone/PageDialog.h"

class IdentityWidget;

// OK accepts and stores nothing: the caller reads the fields through the accessors.
class PersonalInformationDialog : public PageDialog {
    Q_OBJECT
public:
    PersonalInformationDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~PersonalInformationDialog() override;

    IdentityWidget* page() const { return m_page; }
    void setField(int index, const QString& text);
    QString field(int index) const;
    void getFields(QString fields[kPersonalInfoFields]) const;
    void setFields(const QString fields[kPersonalInfoFields]);

protected slots:
    void slotOk() override;
    void slotApply() override;

private:
    IdentityWidget* m_page;
};
