#pragma once

#include <QString>
#include <QStringList>

// Long messages, most of them with lines that the display's centring
// miscounts: it counts one line for every 30 characters, whatever the
// wrapping makes of them.
namespace LongMessages {

// Eight web addresses of 77 characters, a blank between them: each is a
// line of its own, 8 lines where 20 are counted.
inline QString addressList()
{
    QStringList addresses;
    for (int i = 1; i <= 8; ++i)
        addresses << QStringLiteral("https://events.example.org/2026/spring-conference/sessions/track-%1/talk-%2")
                         .arg(i)
                         .arg(i * 1001, 5, 10, QLatin1Char('0'));
    return addresses.join(QLatin1Char(' '));
}

// Ordinary words up to the given number of characters; the last one tells
// texts of the same length apart.
inline QString ofLength(qsizetype characters, QChar last)
{
    const QString words = QStringLiteral("Please wrap up your point and take questions ");
    QString text = words.repeated(characters / words.size() + 1);
    text.truncate(characters - 1);
    return text + last;
}

// A message that wraps into exactly this many lines: words of 29 letters,
// each a line of its own.
inline QString linesOfOneWord(int lines)
{
    return (QString(29, QLatin1Char('a')) + QLatin1Char(' ')).repeated(lines);
}

// Twelve times a sentence of ordinary words: 552 characters, 18 lines, each
// with letters that reach above and below the others (l, k, t; p, q, y).
inline QString ordinaryWords()
{
    return QStringLiteral("Please wrap up your point and take questions ").repeated(12);
}

} // namespace LongMessages
