// ui/prefs/identity/PersonalInfo.cpp
// The thirteen personal information texts read from and stored into the preferences in one go.
#include "ui/prefs/identity/PersonalInfo.h"

#include "core/prefs/Prefs.h"
#include "ui/prefs/PagePrefs.h"

#include <QByteArray>

// Moves thirteen texts between an array and the current preferences, converting from and to
// Latin-1. The position in the array is all that ties a text to its setting, so both functions
// keep the same order. Without preferences, reading leaves the caller's array untouched and
// writing does nothing.
void ReadPersonalInfo(QString fields[kPersonalInfoFields])
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    const char* values[kPersonalInfoFields] = {
        prefs->GetFirstName(), prefs->GetSurname(),   prefs->GetAddress(), prefs->GetCity(),  prefs->GetState(),
        prefs->GetCountry(),   prefs->GetTelephone(), prefs->GetTelefax(), prefs->GetEMail(), prefs->GetHomePage(),
        prefs->GetSpecial1(),  prefs->GetSpecial2(),  prefs->GetSpecial3()};
    // A null value is replaced before the conversion, so the caller gets an empty text for it.
    for (int index = 0; index < kPersonalInfoFields; ++index)
        fields[index] = QString::fromLatin1(values[index] ? values[index] : "");
}

void WritePersonalInfo(const QString fields[kPersonalInfoFields])
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    // Keeps the converted bytes alive until SetPersonalInfo() returns, since constData() only
    // points into them.
    QByteArray texts[kPersonalInfoFields];
    for (int index = 0; index < kPersonalInfoFields; ++index)
        texts[index] = fields[index].toLatin1();
    // Arguments follow the field order, from first name at 0 to the third special text at 12.
    prefs->SetPersonalInfo(texts[0].constData(), texts[1].constData(), texts[2].constData(), texts[3].constData(),
                           texts[4].constData(), texts[5].constData(), texts[6].constData(), texts[7].constData(),
                           texts[8].constData(), texts[9].constData(), texts[10].constData(), texts[11].constData(),
                           texts[12].constData());
}
