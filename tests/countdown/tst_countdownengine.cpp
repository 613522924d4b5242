#include "countdown/CountdownEngine.h"
#include "support/countdowncases.h"
#include "support/testsupport.h"

#include <QtTest>

#include <algorithm>

using namespace CountdownEngine;

namespace {

const QDateTime endTime(QDate(2026, 12, 12), QTime(11, 0, 0));

DatePtr at(const QDateTime &local)
{
    return Date::fromDateTime(local);
}

// Codes that are none of the four render like the hours-minutes-seconds
// code: -1 is the chooser's index with no row selected.
const qint64 otherCodes[] = {-1, 4, 7};

// The runs of digits in a text.
QStringList digitRuns(const QString &text)
{
    QStringList runs;
    bool inRun = false;
    for (const char32_t c : text.toUcs4()) {
        const bool digit = QChar::isDigit(c);
        if (digit && !inRun)
            runs.append(QString());
        if (digit)
            runs.last() += QString::fromUcs4(&c, 1);
        inRun = digit;
    }
    return runs;
}

bool onlyLocaleDigits(const QString &text, const QLocale &locale)
{
    const char32_t zero = locale.zeroDigit().toUcs4().value(0);
    const auto foreign = [zero](char32_t c) { return QChar::isDigit(c) && (c < zero || c > zero + 9); };
    const QList<uint> characters = text.toUcs4();
    return std::none_of(characters.cbegin(), characters.cend(), foreign);
}

int digitsValue(const QString &run)
{
    int value = 0;
    for (const char32_t c : run.toUcs4())
        value = value * 10 + QChar::digitValue(c);
    return value;
}

// The letters of a pattern that Qt writes as they stand: those outside
// quotes that are none of its fields.
QString unknownPatternLetters(const QString &pattern)
{
    static const QRegularExpression quoted(QStringLiteral("'([^']|'')*'?"));
    const QString unquoted = QString(pattern).remove(quoted);
    QString unknown;
    for (const QChar c : unquoted) {
        if (c.isLetter() && c.unicode() < 128 && !QStringLiteral("hHmsztaApP").contains(c) && !unknown.contains(c))
            unknown += c;
    }
    return unknown;
}

} // namespace

class TestCountdownEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }

    void codesAreTheChoosersRows();
    void wholeSeconds_data();
    void wholeSeconds();
    void formatChooserTimeAhead_data();
    void formatChooserTimeAhead();
    void endTimeChooserTimeAhead_data();
    void endTimeChooserTimeAhead();
    void overtimeSign_data();
    void overtimeSign();
    void timeOfDay_data();
    void timeOfDay();
    void timeOfDayInEveryLocale_data();
    void timeOfDayInEveryLocale();
};

void TestCountdownEngine::codesAreTheChoosersRows()
{
    // Stored settings and the chooser's rows hold these numbers.
    QCOMPARE(qint64(FormatHoursMinutes), qint64(0));
    QCOMPARE(qint64(FormatShortWords), qint64(1));
    QCOMPARE(qint64(FormatLongWords), qint64(2));
    QCOMPARE(qint64(FormatHoursMinutesSeconds), qint64(3));
}

// Whole seconds t and the live texts in the four formats; the refresh's
// read-out shows the same with a final blank after the words. A minute
// counted up to 60 carries into the hour.
void TestCountdownEngine::wholeSeconds_data()
{
    CountdownCases::addWholeSecondsRows();
}

void TestCountdownEngine::wholeSeconds()
{
    QFETCH(qint64, seconds);
    QFETCH(QStringList, texts);
    for (qint64 code = 0; code < 4; ++code) {
        const QString live = texts.at(int(code));
        const QString readOut = (code == 1 || code == 2) ? live + QLatin1Char(' ') : live;
        QCOMPARE(countdownText(seconds, code, Words::Live), live);
        QCOMPARE(countdownText(seconds, code, Words::ReadOut), readOut);
    }
    for (qint64 code : otherCodes) {
        QCOMPARE(countdownText(seconds, code, Words::Live), texts.at(3));
        QCOMPARE(countdownText(seconds, code, Words::ReadOut), texts.at(3));
    }
}

// The pending end time ahead of the last tick: the seconds the choosers
// count (one more than the difference, truncated) and the format chooser's
// read-out, which takes the live words.
void TestCountdownEngine::formatChooserTimeAhead_data()
{
    CountdownCases::addFormatChooserAheadRows();
}

void TestCountdownEngine::formatChooserTimeAhead()
{
    QFETCH(qint64, aheadMsecs);
    QFETCH(qint64, seconds);
    QFETCH(QStringList, texts);
    const DatePtr end = at(endTime);
    const DatePtr now = at(endTime.addMSecs(-aheadMsecs));
    QVERIFY(!endHasPassed(*now, *end));
    QCOMPARE(secondsAhead(*now, *end), seconds);
    for (qint64 code = 0; code < 4; ++code)
        QCOMPARE(countdownText(seconds, code, Words::Live), texts.at(int(code)));
    for (qint64 code : otherCodes)
        QCOMPARE(countdownText(seconds, code, Words::Live), texts.at(3));
}

// The same, in the end-time choosers' own read-out: the long words with a
// final blank for the short-words code, hours, minutes and seconds for the
// long-words code.
void TestCountdownEngine::endTimeChooserTimeAhead_data()
{
    CountdownCases::addEndTimeChooserAheadRows();
}

void TestCountdownEngine::endTimeChooserTimeAhead()
{
    QFETCH(qint64, aheadMsecs);
    QFETCH(qint64, seconds);
    QFETCH(QStringList, texts);
    const DatePtr end = at(endTime);
    const DatePtr now = at(endTime.addMSecs(-aheadMsecs));
    QCOMPARE(secondsAhead(*now, *end), seconds);
    for (qint64 code = 0; code < 4; ++code)
        QCOMPARE(endTimeReadOut(seconds, code), texts.at(int(code)));
    for (qint64 code : otherCodes)
        QCOMPARE(endTimeReadOut(seconds, code), texts.at(3));
}

// The refresh's countdown either side of the end time: whole seconds with
// the fraction dropped, counting up in overtime, and the sign from the
// exact instants.
void TestCountdownEngine::overtimeSign_data()
{
    QTest::addColumn<qint64>("pastMsecs"); // now after the end; negative: before
    QTest::addColumn<qint64>("code");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<QString>("live");
    QTest::addColumn<QString>("readOut");
    QTest::newRow("the very instant") << qint64(0) << qint64(0) << qint64(0) << false << "0:00"
                                      << "0:00";
    QTest::newRow("a millisecond past") << qint64(1) << qint64(0) << qint64(0) << true << "-0:00"
                                        << "-0:00";
    QTest::newRow("first second, long words") << qint64(500) << qint64(2) << qint64(0) << true << "-0 Minute"
                                              << "-0 Minute ";
    QTest::newRow("30 s past counts the minute up") << qint64(30000) << qint64(0) << qint64(30) << true << "-0:01"
                                                    << "-0:01";
    QTest::newRow("59 min 1 s past carries") << qint64(3541000) << qint64(1) << qint64(3541) << true << "-1 Hr 0 Min"
                                             << "-1 Hr 0 Min ";
    QTest::newRow("2 h 0.9 s past") << qint64(7200900) << qint64(3) << qint64(7200) << true << "-2:00:00"
                                    << "-2:00:00";
    QTest::newRow("past, code -1") << qint64(61000) << qint64(-1) << qint64(61) << true << "-0:01:01"
                                   << "-0:01:01";
    QTest::newRow("past, code 7") << qint64(61000) << qint64(7) << qint64(61) << true << "-0:01:01"
                                  << "-0:01:01";
    QTest::newRow("0.6 s ahead, fraction dropped") << qint64(-600) << qint64(0) << qint64(0) << false << "0:00"
                                                   << "0:00";
    QTest::newRow("1 min 0.6 s ahead") << qint64(-60600) << qint64(2) << qint64(60) << false << "1 Minute"
                                       << "1 Minute ";
}

void TestCountdownEngine::overtimeSign()
{
    QFETCH(qint64, pastMsecs);
    QFETCH(qint64, code);
    QFETCH(qint64, seconds);
    QFETCH(bool, passed);
    QFETCH(QString, live);
    QFETCH(QString, readOut);
    const DatePtr end = at(endTime);
    const DatePtr now = at(endTime.addMSecs(pastMsecs));
    QCOMPARE(endHasPassed(*now, *end), passed);
    QCOMPARE(wholeSecondsBetween(*end, *now), seconds);
    QCOMPARE(wholeSecondsBetween(*now, *end), seconds);
    QCOMPARE(signedCountdownText(*now, *end, code, Words::Live), live);
    QCOMPARE(signedCountdownText(*now, *end, code, Words::ReadOut), readOut);
}

// The producer's current-time read-out and the display's clock by code.
// They differ only in the cut short time: the read-out keeps the blank
// after a one-digit hour, the clock trims it.
void TestCountdownEngine::timeOfDay_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("readOut");
    QTest::addColumn<QString>("clock");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QTime noon(12, 7, 5);
    const QTime morning(9, 5, 7);
    QTest::newRow("12:07, hours and minutes") << noon << us << qint64(0) << "12:07"
                                              << "12:07";
    QTest::newRow("12:07, short words") << noon << us << qint64(1) << "12:07 PM"
                                        << "12:07 PM";
    QTest::newRow("12:07, long words") << noon << us << qint64(2) << "12:07 PM"
                                       << "12:07 PM";
    QTest::newRow("12:07, seconds") << noon << us << qint64(3) << "12:07:05 PM"
                                    << "12:07:05 PM";
    QTest::newRow("9:05, one-digit hour") << morning << us << qint64(0) << "9:05 "
                                          << "9:05";
    QTest::newRow("22:30 in 12 hours") << QTime(22, 30, 0) << us << qint64(0) << "10:30"
                                       << "10:30";
    QTest::newRow("9:05, code -1") << morning << us << qint64(-1) << "9:05:07 AM"
                                   << "9:05:07 AM";
    QTest::newRow("9:05, code 7") << morning << us << qint64(7) << "9:05:07 AM"
                                  << "9:05:07 AM";
    QTest::newRow("24-hour 15:07, hours and minutes") << QTime(15, 7, 5) << german << qint64(0) << "15:07"
                                                      << "15:07";
    QTest::newRow("24-hour 15:07, long words") << QTime(15, 7, 5) << german << qint64(2) << "15:07"
                                               << "15:07";
    QTest::newRow("24-hour 15:07, seconds") << QTime(15, 7, 5) << german << qint64(3) << "15:07:05"
                                            << "15:07:05";
    QTest::newRow("24-hour 09:05") << morning << german << qint64(0) << "09:05"
                                   << "09:05";
    // Locales whose short time starts with the hours and minutes keep the
    // cut, the read-out's blank after a one-digit hour included.
    const QTime evening(17, 38, 27);
    const struct
    {
        QLocale locale;
        QTime time;
        QStringList readOuts; // by code; the clock is each trimmed
    } pinned[] = {
        {us, evening, {"5:38 ", "5:38 PM", "5:38 PM", "5:38:27 PM"}},
        {german, evening, {"17:38", "17:38", "17:38", "17:38:27"}},
        {QLocale(QLocale::Japanese, QLocale::Japan), evening, {"17:38", "17:38", "17:38", "17時38分27秒"}},
        {QLocale(QLocale::Japanese, QLocale::Japan), morning, {"9:05", "9:05", "9:05", "9時05分07秒"}},
        {QLocale(QLocale::Arabic, QLocale::Egypt), evening, {"٥:٣٨ ", "٥:٣٨ م", "٥:٣٨ م", "٥:٣٨:٢٧ م"}},
        {QLocale(QLocale::Arabic, QLocale::Egypt), morning, {"٩:٠٥ ", "٩:٠٥ ص", "٩:٠٥ ص", "٩:٠٥:٠٧ ص"}},
        {QLocale(QLocale::Hebrew, QLocale::Israel), evening, {"17:38", "17:38", "17:38", "17:38:27"}},
        {QLocale(QLocale::Hebrew, QLocale::Israel), morning, {"9:05", "9:05", "9:05", "9:05:07"}},
    };
    for (const auto &row : pinned) {
        for (qint64 code = 0; code < 4; ++code) {
            const QString readOut = row.readOuts.at(int(code));
            QTest::addRow("%s %s, code %lld", qPrintable(row.locale.name()), qPrintable(row.time.toString()), code)
                << row.time << row.locale << code << readOut << readOut.trimmed();
        }
    }
}

void TestCountdownEngine::timeOfDay()
{
    QFETCH(QTime, time);
    QFETCH(QLocale, locale);
    QFETCH(qint64, code);
    QFETCH(QString, readOut);
    QFETCH(QString, clock);
    QLocale::setDefault(locale);
    const auto usAgain = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    const Date date(QDateTime(QDate(2026, 12, 12), time));
    QCOMPARE(currentTimeText(date, code), readOut);
    QCOMPARE(clockText(date, code), clock);
}

// Every locale, at a time with a two-digit and a one-digit hour: the
// hours-and-minutes code shows the hour and the minutes as the short time
// writes them, without the day period; the seconds code shows the seconds,
// and no brackets or comma that held the time zone. No code shows a
// pattern letter that Qt writes as it stands.
void TestCountdownEngine::timeOfDayInEveryLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("time");
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    QVERIFY(locales.size() > 100);
    for (const QLocale &locale : locales) {
        for (const QTime &time : {QTime(17, 38, 27), QTime(9, 5, 7)})
            QTest::addRow("%s (%s) %s", qPrintable(locale.name()), qPrintable(locale.bcp47Name()),
                          qPrintable(time.toString()))
                << locale << time;
    }
}

void TestCountdownEngine::timeOfDayInEveryLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, time);
    QLocale::setDefault(locale);
    const auto usAgain = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    TestSupport::setNow(QDateTime(QDate(2026, 12, 12), time));
    const DatePtr now = Date::Now();

    const QString unknown =
        unknownPatternLetters(locale.timeFormat(QLocale::ShortFormat) + locale.timeFormat(QLocale::LongFormat));
    for (qint64 code = 0; code < 4; ++code) {
        for (const QChar letter : unknown)
            QVERIFY2(!clockText(*now, code).contains(letter), qPrintable(clockText(*now, code)));
    }

    // What is wrong with a text as the hours and minutes, if anything.
    const QString shortTime = now->ShortTimeText();
    const QStringList shortRuns = digitRuns(shortTime);
    const QString dayPeriod = time.hour() < 12 ? locale.amText() : locale.pmText();
    const auto hoursMinutesFault = [&](const QString &text) -> QString {
        const QStringList runs = digitRuns(text);
        if (!shortTime.contains(text))
            return QStringLiteral("not in the short time ") + shortTime;
        if (runs.size() != 2 || !onlyLocaleDigits(text, locale))
            return QStringLiteral("not two runs of the locale's digits");
        if (runs.at(0) != shortRuns.at(0) || digitsValue(runs.at(0)) % 12 != time.hour() % 12)
            return QStringLiteral("not the short time's hour");
        if (runs.at(1) != shortRuns.at(1) || digitsValue(runs.at(1)) != time.minute())
            return QStringLiteral("not the short time's minutes");
        if (!dayPeriod.isEmpty() && text.contains(dayPeriod, Qt::CaseInsensitive))
            return QStringLiteral("the day period");
        return QString();
    };
    const QString clock = clockText(*now, FormatHoursMinutes);
    const QString fault = hoursMinutesFault(clock);
    QVERIFY2(fault.isEmpty(), qPrintable(clock + QStringLiteral(": ") + fault));
    QCOMPARE(currentTimeText(*now, FormatHoursMinutes).trimmed(), clock);
    // Where Qt's own short time needs no mending, the texts stay as they
    // were: the cut, and the whole short time for the word codes.
    const QString qtShortTime = locale.toString(time, QLocale::ShortFormat);
    if (unknown.isEmpty()) {
        for (const qint64 code : {FormatShortWords, FormatLongWords}) {
            QCOMPARE(clockText(*now, code), qtShortTime);
            QCOMPARE(currentTimeText(*now, code), qtShortTime);
        }
        if (hoursMinutesFault(qtShortTime.left(5).trimmed()).isEmpty()) {
            QCOMPARE(clock, qtShortTime.left(5).trimmed());
            QCOMPARE(currentTimeText(*now, FormatHoursMinutes), qtShortTime.left(5));
        }
    }

    const QString seconds = clockText(*now, FormatHoursMinutesSeconds);
    const QStringList secondsRuns = digitRuns(seconds);
    static const QRegularExpression emptyBrackets(QStringLiteral("[(\\[\uFF08\uFF3B]\\s*[)\\]\uFF09\uFF3D]"));
    QVERIFY2(secondsRuns.size() == 3 && onlyLocaleDigits(seconds, locale), qPrintable(seconds));
    QCOMPARE(digitsValue(secondsRuns.at(2)), time.second());
    QVERIFY2(!seconds.contains(emptyBrackets), qPrintable(seconds));
    QVERIFY2(seconds == seconds.trimmed() && !seconds.endsWith(QLatin1Char(',')), qPrintable(seconds));
    QCOMPARE(currentTimeText(*now, FormatHoursMinutesSeconds), seconds);
}

QTEST_GUILESS_MAIN(TestCountdownEngine)
#include "tst_countdownengine.moc"
