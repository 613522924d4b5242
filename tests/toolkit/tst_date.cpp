/*
 * Tests for Date, driven by a clock that TestSupport sets and Clock advances: current readings,
 * seconds since 1970, adding and subtracting a DateInterval, locale-dependent and locale-free time
 * text, parsing, and how local readings map to instants on daylight-saving nights. Each
 * data-driven test pairs a _data slot, which builds named rows, with a slot of the same name that
 * fetches one row per run. The daylight-saving test switches the process time zone per row, so its
 * expectations hold only inside that zone.
 */
#include "support/testsupport.h"
#include "toolkit/clock.h"
#include "toolkit/date.h"
#include "toolkit/exceptions.h"

#include <QtTest>

class TestDate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }

    void nowReadsTheSetClock()
    {
        // The clock reads 10:17:42 and 500 ms, which Nanosecond reports as 500000000.
        TestSupport::setNow(2026, 3, 1, 10, 17, 42, 500);
        const DatePtr now = Date::Now();
        QCOMPARE(now->Hour(), 10);
        QCOMPARE(now->Minute(), 17);
        QCOMPARE(now->Second(), 42);
        QCOMPARE(now->Nanosecond(), qint64(500000000));
        // Advancing by 1500 as milliseconds moves 42.5 s to 44.0 s, so Second reads 44 rather than
        // 43.
        Clock::advance(1500);
        QCOMPARE(Date::Now()->Second(), 44);
        // Each reading is a new object.
        QVERIFY(Date::Now() != Date::Now());
    }

    void secondsFrom1970KeepTheFraction()
    {
        const QDateTime local(QDate(2026, 3, 1), QTime(10, 0, 0, 250));
        const Date date(local);
        // The expected value is Qt's milliseconds since the epoch divided by 1000, so the 250 ms
        // must survive as a fraction of .25.
        QCOMPARE(date.SecondsFrom1970(), double(local.toMSecsSinceEpoch()) / 1000.0);
        QCOMPARE(date.SecondsFrom1970() - std::floor(date.SecondsFrom1970()), 0.25);
    }

    void intervalArithmetic_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("sum");
        QTest::addColumn<QDateTime>("difference");
        const QDate d(2026, 3, 1);
        // 10:15:30.500 plus 44 minutes is 10:59:30.500, and minus 44 minutes is 9:31:30.500; the
        // milliseconds must be carried through.
        QTest::newRow("44 minutes over the hour")
            << QDateTime(d, QTime(10, 15, 30, 500)) << 44 << 0 << 0 << QDateTime(d, QTime(10, 59, 30, 500))
            << QDateTime(d, QTime(9, 31, 30, 500));
        // 23:16:10 plus 44 minutes crosses midnight to 00:00:10 on the next day.
        QTest::newRow("over midnight") << QDateTime(d, QTime(23, 16, 10)) << 44 << 0 << 0
                                       << QDateTime(d.addDays(1), QTime(0, 0, 10)) << QDateTime(d, QTime(22, 32, 10));
        // Days and seconds combine: 12:00 plus 2 days and 30 s, and minus the same, which borrows
        // a minute to give 11:59:30.
        QTest::newRow("days and seconds")
            << QDateTime(d, QTime(12, 0)) << 0 << 30 << 2 << QDateTime(d.addDays(2), QTime(12, 0, 30))
            << QDateTime(d.addDays(-2), QTime(11, 59, 30));
    }

    void intervalArithmetic()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(int, days);
        DateInterval iv;
        iv.Minutes = minutes;
        iv.Seconds = seconds;
        iv.Days = days;
        const Date date(start);
        // QTEST compares against the current row's column of that name.
        QTEST((date + iv)->dateTime(), "sum");
        QTEST((date - iv)->dateTime(), "difference");
        // The original is untouched.
        QCOMPARE(date.dateTime(), start);
    }

    void cuttingToTheMinute()
    {
        // Subtracting a date's own seconds and nanoseconds gives the start of
        // its minute.
        const Date date(QDateTime(QDate(2026, 3, 1), QTime(10, 17, 42, 500)));
        DateInterval iv;
        iv.Seconds = date.Second();
        iv.Nanoseconds = date.Nanosecond();
        // 10:17:42.500 minus 42 s and 500000000 ns gives 10:17:00.000 exactly.
        QCOMPARE((date - iv)->dateTime(), QDateTime(QDate(2026, 3, 1), QTime(10, 17, 0)));
    }

    void localeTimeTexts()
    {
        const Date morning(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7)));
        QCOMPARE(morning.ShortTimeText(), QStringLiteral("9:05 AM"));
        QCOMPARE(morning.MediumTimeText(), QStringLiteral("9:05:07 AM"));
        const Date afternoon(QDateTime(QDate(2026, 3, 1), QTime(15, 7, 0)));
        QCOMPARE(afternoon.ShortTimeText(), QStringLiteral("3:07 PM"));

        // Under German the same time reads in 24-hour form with no AM/PM. The default is set back
        // to US English, the locale the English expectations above are read in.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(afternoon.ShortTimeText(), QStringLiteral("15:07"));
        QCOMPARE(afternoon.MediumTimeText(), QStringLiteral("15:07:00"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void textWithoutLocaleRoundTrips()
    {
        const Date date(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 0)));
        // ToText pads the hour to two digits and carries no locale, so FromText reads it back to
        // the same instant.
        QCOMPARE(date.ToText(), QStringLiteral("2026-03-01 09:05:00"));
        QCOMPARE(Date::FromText(date.ToText())->dateTime(), date.dateTime());
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDate d(2026, 3, 1);
        // Hours may have one or two digits; an empty hour, hour 24, a missing date or a one-digit
        // minute must be refused.
        QTest::newRow("one-digit hour") << "2026-03-01 9:05:00" << QDateTime(d, QTime(9, 5));
        QTest::newRow("two-digit hour") << "2026-03-01 21:05:00" << QDateTime(d, QTime(21, 5));
        QTest::newRow("midnight") << "2026-03-01 00:30:00" << QDateTime(d, QTime(0, 30));
        QTest::newRow("empty hour") << "2026-03-01 :05:00" << QDateTime();
        QTest::newRow("hour 24") << "2026-03-01 24:05:00" << QDateTime();
        QTest::newRow("no date") << " 9:05:00" << QDateTime();
        QTest::newRow("one-digit minute") << "2026-03-01 9:5:00" << QDateTime();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // An invalid expected QDateTime marks a row where FromText must throw
        // UnsupportedFormatException.
        if (expected.isValid()) {
            QCOMPARE(Date::FromText(text)->dateTime(), expected);
        } else {
            QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, Date::FromText(text));
        }
    }

    void readingsOnDaylightSavingNights_data();
    void readingsOnDaylightSavingNights();
};

void TestDate::readingsOnDaylightSavingNights_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("instant"); // in UTC
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QDateTime>("later"); // the reading's second instant, if any

    const QByteArray newYork("America/New_York");
    const QDate spring(2026, 3, 8);
    const QDate autumn(2026, 11, 1);
    const auto utc = [](const QDate &day, int hour, int minute) {
        return QDateTime(day, QTime(hour, minute), Qt::UTC);
    };
    const QDateTime none;
    // The clock goes from 1:59:59 EST to 3:00 EDT.
    QTest::newRow("skipped 2:34") << newYork << "2026-03-08 2:34:00" << utc(spring, 7, 34) << "03:34 EDT" << none;
    QTest::newRow("skipped 2:00") << newYork << "2026-03-08 2:00:00" << utc(spring, 7, 0) << "03:00 EDT" << none;
    QTest::newRow("skipped 2:59") << newYork << "2026-03-08 02:59:00" << utc(spring, 7, 59) << "03:59 EDT" << none;
    QTest::newRow("1:59 before the jump")
        << newYork << "2026-03-08 1:59:00" << utc(spring, 6, 59) << "01:59 EST" << none;
    QTest::newRow("3:00 after the jump") << newYork << "2026-03-08 3:00:00" << utc(spring, 7, 0) << "03:00 EDT" << none;
    // The clock goes from 1:59:59 EDT back to 1:00 EST: 1:30 comes twice and
    // is read, as before, as the first.
    QTest::newRow("1:30 on the night back")
        << newYork << "2026-11-01 1:30:00" << utc(autumn, 5, 30) << "01:30 EDT" << utc(autumn, 6, 30);
    // 0:59 falls before the repeated hour, so it comes once, as EDT (4:59 UTC). 2:00 falls after
    // it, as EST (7:00 UTC).
    QTest::newRow("0:59 on the night back")
        << newYork << "2026-11-01 0:59:00" << utc(autumn, 4, 59) << "00:59 EDT" << none;
    QTest::newRow("2:00 on the night back")
        << newYork << "2026-11-01 2:00:00" << utc(autumn, 7, 0) << "02:00 EST" << none;
    // A night with no change has a single reading: 1:30 EST is 6:30 UTC.
    QTest::newRow("an ordinary night") << newYork << "2026-12-12 1:30:00" << utc(QDate(2026, 12, 12), 6, 30)
                                       << "01:30 EST" << none;
    // Half an hour: 2:00 forward to 2:30 (UTC+10:30 to +11), and 2:00 back
    // to 1:30.
    const QByteArray lordHowe("Australia/Lord_Howe");
    // 2:10 is skipped and read half an hour on, as 2:40 at +11, which is 15:40 UTC on the previous
    // day.
    QTest::newRow("Lord Howe, skipped 2:10")
        << lordHowe << "2026-10-04 2:10:00" << utc(QDate(2026, 10, 3), 15, 40) << "02:40 +11" << none;
    // 1:45 at +11 is 14:45 UTC. The repeated 1:45 at +10:30 is half an hour later, at 15:15 UTC.
    QTest::newRow("Lord Howe, 1:45 twice") << lordHowe << "2026-04-05 1:45:00" << utc(QDate(2026, 4, 4), 14, 45)
                                           << "01:45 +11" << utc(QDate(2026, 4, 4), 15, 15);
}

void TestDate::readingsOnDaylightSavingNights()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QDateTime, instant);
    QFETCH(QString, reading);
    QFETCH(QDateTime, later);
    // The row's zone is in force while inZone lives, so FromText reads the text in that zone.
    TestSupport::ScopedTimeZone inZone(zone);

    const DatePtr date = Date::FromText(text);
    QCOMPARE(date->dateTime().toUTC(), instant);
    // The "t" format gives the zone abbreviation, which shows whether a skipped time was moved
    // forward.
    QCOMPARE(date->dateTime().toString(QStringLiteral("HH:mm t")), reading);
    // A null result stands for a reading that occurs once and is compared as an invalid QDateTime.
    const DatePtr second = date->LaterSameReading();
    QCOMPARE(second ? second->dateTime().toUTC() : QDateTime(), later);
    // The later instant must show the same wall-clock time as the first.
    if (second)
        QCOMPARE(second->dateTime().time(), date->dateTime().time());
}

// The moc output is included here because TestDate declares Q_OBJECT inside this .cpp file.
QTEST_GUILESS_MAIN(TestDate)
#include "tst_date.moc"
