// ui/toolbars/ShortenedText.cpp
// Fitting a bar button's title into its text space with dots, at the end or in the centre.
#include "ui/toolbars/ShortenedText.h"

QString shortenText(const QString& title, int space, bool center, int fullWidth, const TextMeasure& width)
{
    if (fullWidth < space)
        return title;
    const QString dots = QStringLiteral("...");
    const int dotsWidth = width(dots);
    auto fits = [&](const QString& text, int room) { return width(text) <= room; };
    // The longest head within the room, each longer head measured once.
    auto head = [&](int room) {
        QString taken;
        for (const QChar c : title) {
            QString longer = taken + c;
            if (!fits(longer, room))
                break;
            taken = std::move(longer);
        }
        return taken;
    };
    if (!center) {
        QString shown = head(space - dotsWidth) + dots;
        while (fits(shown + QLatin1Char('.'), space))
            shown += QLatin1Char('.');
        return shown;
    }
    const QString front = head((space - dotsWidth) / 2) + dots;
    QString tail;
    for (qsizetype i = title.size() - 1; i >= 0; --i) {
        QString longer = title.mid(i, 1) + tail;
        if (!fits(front + longer, space))
            break;
        tail = std::move(longer);
    }
    QString extra;
    while (fits(front + extra + QLatin1Char('.') + tail, space))
        extra += QLatin1Char('.');
    return front + extra + tail;
}
