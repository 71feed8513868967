// ui/prefs/identity/PersonalInfo.h
// The thirteen personal information texts read from and stored into the preferences in one go.
#pragma once

#include <QString>

constexpr int kPersonalInfoFields = 13;

// In field order: first name, surname, address, city, state, country, telephone, telefax,
// e-mail, home page, special 1 to 3. A missing value reads as an empty text.
void ReadPersonalInfo(QString fields[kPersonalInfoFields]);
// Stores the texts as Latin-1 with one call of the preferences' setter; nothing is committed.
void WritePersonalInfo(const QString fields[kPersonalInfoFields]);
