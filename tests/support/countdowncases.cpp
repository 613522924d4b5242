/*
 * Tables of countdown cases for QTest data functions: each function declares its columns on the
 * running _data() function and then adds one row per case. The rows fix one rule across formats 0
 * to 2: the time left is rounded up to the whole minute, and 60 minutes carry into an hour. Format
 * 3 keeps the exact seconds. The two chooser tables start from a pending end time in milliseconds,
 * so they also fix how those milliseconds become the seconds in the second column.
 */
#include "support/countdowncases.h"

#include <QStringList>
#include <QtTest>

namespace CountdownCases {

void addWholeSecondsRows()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QStringList>("texts");
    // Zero seconds shows zero minutes, and in the long words it takes the singular "Minute".
    QTest::newRow("0") << qint64(0) << QStringList{"0:00", "0 Min", "0 Minute", "0:00:00"};
    QTest::newRow("1") << qint64(1) << QStringList{"0:01", "1 Min", "1 Minute", "0:00:01"};
    // 59 seconds already shows a whole minute in formats 0 to 2, while format 3 shows 0:00:59; a
    // single second shows a minute too.
    QTest::newRow("59") << qint64(59) << QStringList{"0:01", "1 Min", "1 Minute", "0:00:59"};
    QTest::newRow("60") << qint64(60) << QStringList{"0:01", "1 Min", "1 Minute", "0:01:00"};
    // 61 seconds rounds up to 2 minutes and takes the plural "Minutes".
    QTest::newRow("61") << qint64(61) << QStringList{"0:02", "2 Min", "2 Minutes", "0:01:01"};
    QTest::newRow("9 min 1 s") << qint64(541) << QStringList{"0:10", "10 Min", "10 Minutes", "0:09:01"};
    QTest::newRow("59 min") << qint64(59 * 60) << QStringList{"0:59", "59 Min", "59 Minutes", "0:59:00"};
    // 3541 seconds rounds up to 60 minutes, which carries to 1:00 and "1 Hr 0 Min", while format 3
    // still reads 0:59:01.
    QTest::newRow("59 min 1 s carries") << qint64(59 * 60 + 1)
                                        << QStringList{"1:00", "1 Hr 0 Min", "1 Hour 0 Minute", "0:59:01"};
    QTest::newRow("59 min 59 s carries") << qint64(3599)
                                         << QStringList{"1:00", "1 Hr 0 Min", "1 Hour 0 Minute", "0:59:59"};
    QTest::newRow("1 h") << qint64(3600) << QStringList{"1:00", "1 Hr 0 Min", "1 Hour 0 Minute", "1:00:00"};
    QTest::newRow("1 h 1 s") << qint64(3601) << QStringList{"1:01", "1 Hr 1 Min", "1 Hour 1 Minute", "1:00:01"};
    QTest::newRow("1 h 5 min 31 s") << qint64(3931) << QStringList{"1:06", "1 Hr 6 Min", "1 Hour 6 Minutes", "1:05:31"};
    QTest::newRow("1 h 59 min 59 s carries")
        << qint64(2 * 3600 - 1) << QStringList{"2:00", "2 Hr 0 Min", "2 Hours 0 Minute", "1:59:59"};
    QTest::newRow("2 h 30 s") << qint64(7230) << QStringList{"2:01", "2 Hr 1 Min", "2 Hours 1 Minute", "2:00:30"};
    QTest::newRow("10 h 2 min") << qint64(36120)
                                << QStringList{"10:02", "10 Hr 2 Min", "10 Hours 2 Minutes", "10:02:00"};
    // Hours never roll over into days: 90000 seconds reads 25:00.
    QTest::newRow("25 h, no days") << qint64(25 * 3600)
                                   << QStringList{"25:00", "25 Hr 0 Min", "25 Hours 0 Minute", "25:00:00"};
    QTest::newRow("100 h 59 s") << qint64(100 * 3600 + 59)
                                << QStringList{"100:01", "100 Hr 1 Min", "100 Hours 1 Minute", "100:00:59"};
}

void addFormatChooserAheadRows()
{
    QTest::addColumn<qint64>("aheadMsecs");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QStringList>("texts");
    // 36000000 ms is 36000 seconds, and one more makes 36001. Format 3 shows 10:00:01, and
    // rounding up to the minute gives 10:01.
    QTest::newRow("10 h exactly") << qint64(36000000) << qint64(36001)
                                  << QStringList{"10:01", "10 Hr 1 Min", "10 Hours 1 Minute", "10:00:01"};
    QTest::newRow("1 h 5 min 30.2 s") << qint64(3930200) << qint64(3931)
                                      << QStringList{"1:06", "1 Hr 6 Min", "1 Hour 6 Minutes", "1:05:31"};
    QTest::newRow("59 min 59.5 s") << qint64(3599500) << qint64(3600)
                                   << QStringList{"1:00", "1 Hr 0 Min", "1 Hour 0 Minute", "1:00:00"};
    // 3540500 ms truncates to 3540 seconds, and one more gives 3541. That is the same carry as the
    // whole-seconds row: 1:00 in formats 0 to 2, with 0:59:01 in format 3.
    QTest::newRow("59 min 0.5 s carries")
        << qint64(3540500) << qint64(3541) << QStringList{"1:00", "1 Hr 0 Min", "1 Hour 0 Minute", "0:59:01"};
    QTest::newRow("1 min 59.5 s") << qint64(119500) << qint64(120)
                                  << QStringList{"0:02", "2 Min", "2 Minutes", "0:02:00"};
    QTest::newRow("59.5 s") << qint64(59500) << qint64(60) << QStringList{"0:01", "1 Min", "1 Minute", "0:01:00"};
    // An end time at the last tick itself still counts one second, so every format shows a minute.
    QTest::newRow("the same instant") << qint64(0) << qint64(1) << QStringList{"0:01", "1 Min", "1 Minute", "0:00:01"};
}

void addEndTimeChooserAheadRows()
{
    QTest::addColumn<qint64>("aheadMsecs");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QStringList>("texts");
    // In this read-out, column 1 holds the long words with a trailing blank, and columns 2 and 3
    // both hold the exact H:MM:SS.
    QTest::newRow("10 h exactly") << qint64(36000000) << qint64(36001)
                                  << QStringList{"10:01", "10 Hours 1 Minute ", "10:00:01", "10:00:01"};
    QTest::newRow("1 h 5 min 30.2 s") << qint64(3930200) << qint64(3931)
                                      << QStringList{"1:06", "1 Hour 6 Minutes ", "1:05:31", "1:05:31"};
    QTest::newRow("59 min 59.5 s") << qint64(3599500) << qint64(3600)
                                   << QStringList{"1:00", "1 Hour 0 Minute ", "1:00:00", "1:00:00"};
    QTest::newRow("59 min 0.5 s carries")
        << qint64(3540500) << qint64(3541) << QStringList{"1:00", "1 Hour 0 Minute ", "0:59:01", "0:59:01"};
    QTest::newRow("2 h 30.5 s") << qint64(7230500) << qint64(7231)
                                << QStringList{"2:01", "2 Hours 1 Minute ", "2:00:31", "2:00:31"};
    // 599600 ms truncates to 599 seconds, and one more gives 600. That is exactly ten minutes, so
    // the long words have no hour part.
    QTest::newRow("9 min 59.6 s") << qint64(599600) << qint64(600)
                                  << QStringList{"0:10", "10 Minutes ", "0:10:00", "0:10:00"};
    QTest::newRow("59.5 s") << qint64(59500) << qint64(60) << QStringList{"0:01", "1 Minute ", "0:01:00", "0:01:00"};
    QTest::newRow("the same instant") << qint64(0) << qint64(1)
                                      << QStringList{"0:01", "1 Minute ", "0:00:01", "0:00:01"};
}

} // namespace CountdownCases
