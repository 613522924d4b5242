/*
 * Tests the free functions of DisplayLayout and ColorNames that turn a message, a time and window
 * sizes into drawn text and positions. They cover colour lookup by name, wrapping a message after
 * its thirtieth character, turning line breaks into blanks, measuring short messages, and the
 * baselines and shift that keep the message block inside its area. Further slots check font sizes
 * fitted to an area's height and width, the clock text in each format, overtime, the
 * warning-colour and flashing rules, and the preview bar rectangles. Most slots take their cases
 * from a matching _data table. Each row sets its expected value by hand, and where the number is
 * derived the rows show how.
 */
#include "display/ColorNames.h"
#include "display/DisplayLayout.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace DisplayLayout;

class TestDisplayLayout : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test slot, so every slot below sees what TestSupport::init sets
    // up.
    void initTestCase() { TestSupport::init(); }

    void colorNames_data();
    void colorNames();
    void wrapping_data();
    void wrapping();
    void breaksAsBlanks_data();
    void breaksAsBlanks();
    void shortMessageMeasure_data();
    void shortMessageMeasure();
    void messageFitWidth_data();
    void messageFitWidth();
    void messageLineCount_data();
    void messageLineCount();
    void positions_data();
    void positions();
    void blockKeptInItsArea_data();
    void blockKeptInItsArea();
    void sizeFitting();
    void clock_data();
    void clock();
    void overtime_data();
    void overtime();
    void thresholds_data();
    void thresholds();
    void rectangles();
};

void TestDisplayLayout::colorNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("expected");
    // The same colour is passed to colorOf as its second argument, so a row that expects it checks
    // that the name matched no entry.
    const QColor none(1, 2, 3); // stands for the fallback
    QTest::newRow("Gray") << "Gray" << QColor(128, 128, 128);
    QTest::newRow("White") << "White" << QColor(255, 255, 255);
    QTest::newRow("Black") << "Black" << QColor(0, 0, 0);
    QTest::newRow("Red") << "Red" << QColor(255, 0, 0);
    QTest::newRow("Yellow") << "Yellow" << QColor(255, 255, 0);
    QTest::newRow("Green") << "Green" << QColor(0, 128, 0);
    QTest::newRow("Lime") << "Lime" << QColor(0, 255, 0);
    QTest::newRow("Blue") << "Blue" << QColor(0, 0, 255);
    QTest::newRow("Purple") << "Purple" << QColor(128, 0, 128);
    QTest::newRow("Fuschia") << "Fuschia" << QColor(255, 0, 255);
    QTest::newRow("Olive") << "Olive" << QColor(128, 128, 0);
    QTest::newRow("Aqua") << "Aqua" << QColor(0, 255, 255);
    QTest::newRow("Maroon") << "Maroon" << QColor(128, 0, 0);
    // The match ignores case, but only for the listed spellings: the usual "Fuchsia", a leading
    // blank and a non-ASCII letter all give no match.
    QTest::newRow("case ignored") << "fUSCHIA" << QColor(255, 0, 255);
    QTest::newRow("usual spelling") << "Fuchsia" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("hex text") << "&c0000ff" << none;
    QTest::newRow("padded") << " Red" << none;
    QTest::newRow("non-ASCII case") << QStringLiteral("GR\u00C0Y") << none;
}

void TestDisplayLayout::colorNames()
{
    QFETCH(QString, name);
    QFETCH(QColor, expected);
    QCOMPARE(ColorNames::colorOf(name, QColor(1, 2, 3)), expected);
}

void TestDisplayLayout::wrapping_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint64>("blockHeight");

    // Twenty-nine characters, so a blank right after them is the thirtieth character, the first
    // place a line may end.
    const QString a29(29, QLatin1Char('a'));
    // One character made of two UTF-16 units, which checks that the wrap counts characters and not
    // units.
    const QString emoji = QStringLiteral("\U0001F600");

    // Thirty characters with no blank at or after the thirtieth never wrap, however long the line
    // gets.
    QTest::newRow("30 characters, one line")
        << "aaaa aaaa aaaa aaaa aaaa aaaaa" << 21 << QStringList{"aaaa aaaa aaaa aaaa aaaa aaaaa"} << qint64(21);
    QTest::newRow("no blank from character 30") << "aaaa aaaa aaaa aaaa aaaa aaaaaaaaaaaaaa" << 21
                                                << QStringList{"aaaa aaaa aaaa aaaa aaaa aaaaaaaaaaaaaa"} << qint64(21);
    // The blank at character 30 ends the first line and is dropped; the block height is 21 + 21 ×
    // 1.5 = 52.5, truncated to 52.
    QTest::newRow("blank at character 30") << a29 + " bbb" << 21 << QStringList{a29, "bbb"} << qint64(52);
    // Only a blank at character 30 or later can end a line, so the wrap waits for the blank at
    // character 31.
    QTest::newRow("blank at 29 is passed over")
        << QString(28, QLatin1Char('a')) + " b ccc" << 21 << QStringList{QString(28, QLatin1Char('a')) + " b", "ccc"}
        << qint64(52);
    // B is truncated after each line: 21 + 31.5 = 52, 52 + 31.5 = 83 (not 84).
    QTest::newRow("three lines") << a29 + " " + a29 + " ccc" << 21 << QStringList{a29, a29, "ccc"} << qint64(83);
    // Only the first break becomes a blank; the second stays in the one line as a newline and adds
    // no height.
    QTest::newRow("first break becomes a blank, second stays")
        << "Line one\nLine two\nLine three" << 21 << QStringList{"Line one Line two\nLine three"} << qint64(21);
    // The break turned into a blank sits at character 30, so it ends the line; 20 + 20 × 1.5 = 50.
    QTest::newRow("replaced break is a wrap point") << a29 + "\nbbb" << 20 << QStringList{a29, "bbb"} << qint64(50);
    // The first break becomes the blank at character 2, too early to wrap at; the second, at
    // character 31, stays a newline and is not a wrap point.
    QTest::newRow("second break is no wrap point")
        << "x\n" + QString(28, QLatin1Char('a')) + "\nbbb" << 20
        << QStringList{"x " + QString(28, QLatin1Char('a')) + "\nbbb"} << qint64(20);
    // An empty message still gives one empty line and the height of one line.
    QTest::newRow("empty") << "" << 21 << QStringList{""} << qint64(21);
    // 30 characters but 50 UTF-16 units: still one line.
    QTest::newRow("counts characters") << emoji.repeated(20) + " bbbbbbbbb" << 21
                                       << QStringList{emoji.repeated(20) + " bbbbbbbbb"} << qint64(21);
    QTest::newRow("character 30 is an emoji's neighbour")
        << emoji.repeated(29) + " b" << 21 << QStringList{emoji.repeated(29), "b"} << qint64(52);
}

void TestDisplayLayout::wrapping()
{
    QFETCH(QString, message);
    QFETCH(int, lineHeight);
    QFETCH(QStringList, lines);
    QFETCH(qint64, blockHeight);

    // joined is always the lines joined by newlines, checked separately so both stay in step.
    const WrappedMessage wrapped = wrapMessage(message, lineHeight);
    QCOMPARE(wrapped.lines, lines);
    QCOMPARE(wrapped.joined, lines.join(QLatin1Char('\n')));
    QCOMPARE(wrapped.blockHeight, blockHeight);
}

void TestDisplayLayout::breaksAsBlanks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("none") << "Line one Line two"
                          << "Line one Line two";
    // "\r\n" counts as one break and gives one blank, as do "\n" and "\r" on their own.
    QTest::newRow("each form one blank") << "a\nb\r\nc\rd"
                                         << "a b c d";
    // "\r\r\n" is a lone "\r" followed by a "\r\n", so it gives two blanks.
    QTest::newRow("two in a row") << "a\n\nb\r\r\nc"
                                  << "a  b  c";
    // Breaks at either end become blanks too; nothing is trimmed.
    QTest::newRow("at the ends") << "\r\nab\n"
                                 << " ab ";
    // A line separator, from pasted text or a stored message.
    QTest::newRow("line separator") << QStringLiteral("Five min\u2028left") << "Five min left";
    // "\r\n" and the following line separator are two breaks, so two blanks.
    QTest::newRow("line separator after a break") << QStringLiteral("a\r\n\u2028b") << "a  b";
    // Vertical tab, form feed, next line and paragraph separator.
    QTest::newRow("other line breaks") << QStringLiteral("a\vb\fc\u0085d\u2029e") << "a b c d e";
    QTest::newRow("other line breaks after a break") << QStringLiteral("a\r\n\u2029\fb") << "a   b";
    // A tab is drawn as a blank by the drawing itself.
    QTest::newRow("other separators stay") << QStringLiteral("a\u00A0b\tc") << QStringLiteral("a\u00A0b\tc");
}

void TestDisplayLayout::breaksAsBlanks()
{
    QFETCH(QString, line);
    QFETCH(QString, drawn);
    QCOMPARE(DisplayLayout::breaksAsBlanks(line), drawn);
}

void TestDisplayLayout::shortMessageMeasure_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("isShort");
    // A message counts as short up to 14 characters; the empty message is short.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("14") << "HIHIHIHIHIHIHI" << true;
    QTest::newRow("15") << "HIHIHIHIHIHIHIH" << false;
    QTest::newRow("default message, 22") << "Your Message Goes Here" << false;
    // Its break became a blank, still 14 characters.
    QTest::newRow("14 with a break") << "HIHIHIH\nIHIHIH" << true;
    // Fourteen emoji are 28 UTF-16 units but 14 characters, so still short.
    QTest::newRow("14 emoji") << QStringLiteral("\U0001F600").repeated(14) << true;
}

void TestDisplayLayout::shortMessageMeasure()
{
    QFETCH(QString, message);
    QFETCH(bool, isShort);
    // The message goes through wrapMessage first, so the measure sees the joined text with its
    // first break already a blank.
    QCOMPARE(measuredAsShortMessage(wrapMessage(message, 20).joined), isShort);
}

void TestDisplayLayout::messageFitWidth_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("widestLine");
    QTest::addColumn<double>("standIn");
    QTest::addColumn<double>("width");
    // Narrower than the stand-in: capped at its size, as ever.
    QTest::newRow("Hi") << "Hi" << 31.5 << 240.25 << 240.25;
    QTest::newRow("empty") << "" << 0.0 << 240.25 << 240.25;
    // Wider than the stand-in: fitted by its own width.
    QTest::newRow("14 ideographs") << QStringLiteral("本日の講演は十時に終わります") << 352.0 << 240.25 << 352.0;
    QTest::newRow("14 W") << "WWWWWWWWWWWWWW" << 288.75 << 240.25 << 288.75;
    QTest::newRow("as wide as the stand-in") << "WWWWWWWWWWWWWW" << 240.25 << 240.25 << 240.25;
    // 15 characters or more: its own width, even when narrower.
    QTest::newRow("15, narrower") << "HIHIHIHIHIHIHIH" << 180.0 << 240.25 << 180.0;
    QTest::newRow("default message") << "Your Message Goes Here" << 297.5 << 240.25 << 297.5;
}

void TestDisplayLayout::messageFitWidth()
{
    QFETCH(QString, message);
    QFETCH(double, widestLine);
    QFETCH(double, standIn);
    QFETCH(double, width);
    QCOMPARE(DisplayLayout::messageFitWidth(wrapMessage(message, 20).joined, widestLine, standIn), width);
}

void TestDisplayLayout::messageLineCount_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("count");
    // The count is the character count divided by 30, rounded down: 22 gives 0, 30 gives 1, 59
    // gives 1 and 60 gives 2.
    QTest::newRow("default") << "Your Message Goes Here" << qint64(0);
    QTest::newRow("29") << QString(29, QLatin1Char('a')) << qint64(0);
    QTest::newRow("30") << QString(30, QLatin1Char('a')) << qint64(1);
    QTest::newRow("59") << QString(59, QLatin1Char('a')) << qint64(1);
    QTest::newRow("60") << QString(60, QLatin1Char('a')) << qint64(2);
    // The field as it is, break included, even when nothing wraps.
    QTest::newRow("no wrap, still counted") << QString(40, QLatin1Char('a')) << qint64(1);
    // Thirty emoji are 60 UTF-16 units but 30 characters, so the count is 1 and not 2.
    QTest::newRow("emoji count once") << QStringLiteral("\U0001F600").repeated(30) << qint64(1);
}

void TestDisplayLayout::messageLineCount()
{
    QFETCH(QString, message);
    QFETCH(qint64, count);
    QCOMPARE(DisplayLayout::messageLineCount(message), count);
}

void TestDisplayLayout::positions_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    // Truncation goes toward zero, also below zero.
    QTest::newRow("centred") << centredLeft(472, 100.6) << 185;
    // (100 − 101) / 2 = −0.5 truncates toward zero to 0, not down to −1.
    QTest::newRow("centred, -0.5") << centredLeft(100, 101) << 0;
    QTest::newRow("centred, -1.5") << centredLeft(100, 103) << -1;
    QTest::newRow("time baseline") << timeBaseline(21, 172.5) << 96;
    QTest::newRow("first line, one line") << messageBaseline(0, 21, 0, 150, 150) << 225;
    // 1 × 21 × 1.5 + (150 − 42) / 2 + 150 = 235.5
    QTest::newRow("second line") << messageBaseline(1, 21, 2, 150, 150) << 235;
    // (172.5 − 0) / 2 + 172.5 = 258.75, truncated to 258.
    QTest::newRow("half areas") << messageBaseline(0, 20, 0, 172.5, 172.5) << 258;
    // (100 − 105) / 2 = −2.5
    QTest::newRow("above the area") << messageBaseline(0, 21, 5, 100, 0) << -2;
}

void TestDisplayLayout::positions()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

void TestDisplayLayout::blockKeptInItsArea_data()
{
    QTest::addColumn<qint64>("lines");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<qint64>("lineCount");
    // The same height is passed for both areas, so the time area ends where the message area
    // starts.
    QTest::addColumn<double>("areaHeight"); // of each area
    QTest::addColumn<double>("ascent");
    QTest::addColumn<double>("descent");
    // A positive shift moves the block down, a negative one up; the pixel count rounds up so the
    // ink ends inside the area.
    QTest::addColumn<int>("shift");

    // Baseline 258: the block reaches from 224.58 to 266.48, inside 172 to
    // 344.
    QTest::newRow("one line, inside") << qint64(1) << 42 << qint64(0) << 172.0 << 33.42 << 8.48 << 0;
    // Baseline 150 in an area from 100 to 200: the ink touches both edges.
    QTest::newRow("touching both edges") << qint64(1) << 20 << qint64(0) << 100.0 << 50.0 << 50.0 << 0;
    // Eight web addresses of 77 characters: 20 lines counted, 8 drawn. First
    // baseline (540 − 20 × 38) / 2 + 540 = 430, its ink from 400.3: 139.7
    // pixels up into the time area. The last, 829 + 7.55, stays inside.
    QTest::newRow("address list, 1920 x 1080") << qint64(8) << 38 << qint64(20) << 540.0 << 29.70 << 7.55 << 140;
    // First baseline (172 − 240) / 2 + 172 = 138, ink from 128.72; the last,
    // 264 + 44, ends at 310.36.
    QTest::newRow("address list, 472 x 344") << qint64(8) << 12 << qint64(20) << 172.0 << 9.28 << 2.36 << 44;
    // 18 lines: the last baseline 17 × 17 × 1.5 + 657 = 1090.5, cut to 1090,
    // its ink down to 1093.3, 13.3 below the bottom edge; the first then
    // starts at 644 − 14, still below the time area.
    QTest::newRow("18 lines of words, 1920 x 1080") << qint64(18) << 17 << qint64(18) << 540.0 << 13.0 << 3.3 << -14;
    // Taller than the area: it starts below the time area and runs off the
    // bottom. First baseline trunc((540 − 3333) / 2 + 540) = −856.
    QTest::newRow("taller than the area") << qint64(3000) << 1 << qint64(3333) << 540.0 << 0.8 << 0.2 << 1397;
    // "questions " 494 times: 165 lines, 164 counted. First baseline
    // (540 − 492) / 2 + 540 = 564, ink from 562.14; the last, 738 + 564 =
    // 1302, ends 222.47 below the bottom edge. Lifted that far, the block
    // would start at 339, in the time area: it starts at 540 instead.
    QTest::newRow("taller than the area, its top inside it")
        << qint64(165) << 3 << qint64(164) << 540.0 << 1.859375 << 0.46875 << -22;
    // The ink starts at 150 − 50.5 = 99.5, half a pixel above the area's top at 100, so the block
    // moves down a whole pixel.
    QTest::newRow("taller by half a pixel") << qint64(1) << 20 << qint64(0) << 100.0 << 50.5 << 50.0 << 1;
    // With no lines drawn there is no ink to keep inside, so the shift is 0 whatever the line
    // count.
    QTest::newRow("no lines") << qint64(0) << 20 << qint64(40) << 100.0 << 15.0 << 5.0 << 0;
}

void TestDisplayLayout::blockKeptInItsArea()
{
    QFETCH(qint64, lines);
    QFETCH(int, lineHeight);
    QFETCH(qint64, lineCount);
    QFETCH(double, areaHeight);
    QFETCH(double, ascent);
    QFETCH(double, descent);
    QFETCH(int, shift);
    // The row's line count sets the first baseline, while the lines drawn set where the ink of the
    // last line ends.
    QCOMPARE(messageShift(lines, lineHeight, lineCount, areaHeight, areaHeight, ascent, descent), shift);
}

void TestDisplayLayout::sizeFitting()
{
    // The time fills 75 % of its area's height, the message block 80 %.
    QCOMPARE(timeHeightFittedSize(18.0f, 172, 21), 110.571428f);
    // 18 × (172 × 0.8) / 52 = 18 × 137.6 / 52 = 47.630769.
    QCOMPARE(messageHeightFittedSize(18.0f, 172, 52), 47.630769f);

    // The width only ever shrinks the size, to fill 95 % of the area.
    QCOMPARE(widthLimitedSize(100.0f, 400, 300), 100.0f);
    QCOMPARE(widthLimitedSize(100.0f, 400, 380), 100.0f);
    // 95 % of 400 is 380, and 760 is twice that, so 100 halves to 50.
    QCOMPARE(widthLimitedSize(100.0f, 400, 760), 50.0f);
    // Nothing to measure: the size stays, whatever the area.
    QCOMPARE(widthLimitedSize(100.0f, 400, 0), 100.0f);
    QCOMPARE(widthLimitedSize(100.0f, 0, 0), 100.0f);
    // Some text but no area width to fit it in gives size 0.
    QCOMPARE(widthLimitedSize(100.0f, 0, 10), 0.0f);
    // An area of height 0 gives size 0.
    QCOMPARE(timeHeightFittedSize(18.0f, 0, 21), 0.0f);

    // The text measured for the time is not the text shown; these two rows fix which text each
    // shown time is measured by.
    QCOMPARE(timeMeasureText("1:11:01"), QStringLiteral("0:00:00"));
    QCOMPARE(timeMeasureText("-21 Min"), QStringLiteral("-20 Min"));
}

void TestDisplayLayout::clock_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<qint64>("format");
    QTest::addColumn<bool>("overtime");
    QTest::addColumn<QString>("expected");
    const QTime morning(9, 5, 7);
    // Format 0 is a 12-hour clock with no seconds and no AM or PM, so 22:30 shows as 10:30.
    QTest::newRow("0") << morning << qint64(0) << false << "9:05";
    QTest::newRow("0, two-digit hour") << QTime(12, 0, 0) << qint64(0) << false << "12:00";
    QTest::newRow("0, evening") << QTime(22, 30, 0) << qint64(0) << false << "10:30";
    QTest::newRow("1") << morning << qint64(1) << false << "9:05 AM";
    // Formats 1 and 2 both add AM or PM; 3 adds the seconds, and any other value, above or below,
    // falls back to 3.
    QTest::newRow("2 as 1") << morning << qint64(2) << false << "9:05 AM";
    QTest::newRow("3") << morning << qint64(3) << false << "9:05:07 AM";
    QTest::newRow("7 as 3") << morning << qint64(7) << false << "9:05:07 AM";
    QTest::newRow("-1 as 3") << morning << qint64(-1) << false << "9:05:07 AM";
    // Overtime puts a minus sign before the clock in every format.
    QTest::newRow("0, overtime") << morning << qint64(0) << true << "-9:05";
    QTest::newRow("3, overtime") << morning << qint64(3) << true << "-9:05:07 AM";
}

void TestDisplayLayout::clock()
{
    QFETCH(QTime, time);
    QFETCH(qint64, format);
    QFETCH(bool, overtime);
    QFETCH(QString, expected);
    const Date date(QDateTime(QDate(2026, 12, 12), time));
    QCOMPARE(clockText(date, format, overtime), expected);
}

void TestDisplayLayout::overtime_data()
{
    QTest::addColumn<bool>("hasStop");
    QTest::addColumn<bool>("hasCurrent");
    QTest::addColumn<int>("currentAfterStopMsecs");
    QTest::addColumn<bool>("expected");
    // Overtime needs the current time to be strictly later than the end time: equal is not
    // overtime, one millisecond later is.
    QTest::newRow("the very instant") << true << true << 0 << false;
    QTest::newRow("one second past") << true << true << 1000 << true;
    QTest::newRow("a fraction past") << true << true << 1 << true;
    QTest::newRow("before") << true << true << -1000 << false;
    // A missing end time or a missing current time is never overtime.
    QTest::newRow("no end time") << false << true << 1000 << false;
    QTest::newRow("no current time") << true << false << 1000 << false;
}

void TestDisplayLayout::overtime()
{
    QFETCH(bool, hasStop);
    QFETCH(bool, hasCurrent);
    QFETCH(int, currentAfterStopMsecs);
    QFETCH(bool, expected);
    const QDateTime stop(QDate(2026, 12, 12), QTime(11, 0, 0));
    const DatePtr stopDate = hasStop ? Date::fromDateTime(stop) : nullptr;
    const DatePtr current = hasCurrent ? Date::fromDateTime(stop.addMSecs(currentAfterStopMsecs)) : nullptr;
    QCOMPARE(isOvertime(stopDate, current), expected);
}

void TestDisplayLayout::thresholds_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<qint64>("countdown");
    QTest::addColumn<bool>("overtime");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("flash");
    // The colour applies once the countdown is at most minutes × 60 seconds: 300 ≤ 5 × 60, while
    // 301 is one second over.
    QTest::newRow("5 min, 300 s") << true << qint64(5) << qint64(300) << false << true << true;
    QTest::newRow("5 min, 301 s") << true << qint64(5) << qint64(301) << false << false << false;
    QTest::newRow("2 min, 120 s") << true << qint64(2) << qint64(120) << false << true << true;
    QTest::newRow("2 min, 121 s") << true << qint64(2) << qint64(121) << false << false << false;
    // A threshold of 0 minutes still holds at exactly 0 seconds left.
    QTest::newRow("0 min, 0 s") << true << qint64(0) << qint64(0) << false << true << true;
    QTest::newRow("0 min, 1 s") << true << qint64(0) << qint64(1) << false << false << false;
    // The colour stays for the whole overtime; the flashing only while the
    // overtime is within the threshold.
    QTest::newRow("overtime past the threshold") << true << qint64(5) << qint64(7200) << true << true << false;
    QTest::newRow("overtime within 1 min") << true << qint64(1) << qint64(60) << true << true << true;
    QTest::newRow("overtime 61 s, 1 min") << true << qint64(1) << qint64(61) << true << true << false;
    // With the rule off, neither the colour nor the flashing apply, even in overtime.
    QTest::newRow("switched off") << false << qint64(5) << qint64(10) << true << false << false;
}

void TestDisplayLayout::thresholds()
{
    QFETCH(bool, on);
    QFETCH(qint64, minutes);
    QFETCH(qint64, countdown);
    QFETCH(bool, overtime);
    QFETCH(bool, colour);
    QFETCH(bool, flash);
    // The same row feeds both rules, so a change to one can be compared against the other.
    QCOMPARE(warningColorApplies(on, minutes, countdown, overtime), colour);
    QCOMPARE(flashRuleHolds(on, minutes, countdown), flash);
}

void TestDisplayLayout::rectangles()
{
    // The second argument is half the height, so the bars cover 400 × 300; each bar is 4 pixels
    // thick: left, top, bottom at 300 − 4 and right at 400 − 4.
    const std::array<QRect, 4> bars = previewBars(400, 150);
    QCOMPARE(bars[0], QRect(0, 0, 4, 300));
    QCOMPARE(bars[1], QRect(0, 0, 400, 4));
    QCOMPARE(bars[2], QRect(0, 296, 400, 4));
    QCOMPARE(bars[3], QRect(396, 0, 4, 300));

    // The width 472.9 truncates to 472 and the height 2 × 172.4 = 344.8 truncates to 344.
    QCOMPARE(backgroundRect(472.9, 172.4), QRect(0, 0, 472, 344));
    // The right bar starts at 472 − 4 = 468 and the bottom bar at 344 − 4 = 340, both from the
    // truncated sizes.
    QCOMPARE(previewBars(472.9, 172.4)[3], QRect(468, 0, 4, 344));
    QCOMPARE(previewBars(472.9, 172.4)[2], QRect(0, 340, 472, 4));
}

// Builds a main() that runs every slot under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestDisplayLayout)
#include "tst_displaylayout.moc"
