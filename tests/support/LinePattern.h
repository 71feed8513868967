// tests/support/LinePattern.h
// A tool's expected output line as a whole-line pattern where "*" stands for any text.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tirel::test {

// The line matched exactly, but for each "*", which matches any run of characters.
inline QString Pattern(const QString& line)
{
    QStringList parts = line.split(QLatin1Char('*'));
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    return QStringLiteral("^") + parts.join(QStringLiteral(".*")) + QStringLiteral("$");
}

}  // namespace tirel::test
