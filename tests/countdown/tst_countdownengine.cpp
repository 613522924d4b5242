#include "countdown/CountdownEngine.h"
#include "support/countdowncases.h"
#include "support/testsupport.h"

#include <QtTest>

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

QTEST_GUILESS_MAIN(TestCountdownEngine)
#include "tst_countdownengine.moc"
