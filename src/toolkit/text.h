#pragma once

#include <QString>
#include <QtGlobal>

// The program's one text equality: equal when the texts match with ASCII
// letter case ignored.
bool textEquals(const QString &a, const QString &b);

// A whole number as decimal text, without a locale.
QString Str(qint64 n);

// A text read as a decimal number, without a locale. Leading blanks are
// skipped and reading stops at the first character that can't continue the
// number; a text with no number gives 0.
double Val(const QString &text);

// A text read as a whole number without a locale; throws
// UnsupportedFormatException when the text is not a number.
qint64 IntegerFromText(const QString &text);

// A double truncated toward zero to a 64-bit integer; a value outside the
// 64-bit range, or not a number, gives the smallest 64-bit integer.
qint64 truncToInt64(double value);
