/*
 * Tests how the producer panel turns its clock and end times into countdown texts. TimeRefresh
 * writes the applied end and format into the live text and the mirror view, and the pending end
 * (tempTimeStop) and the format chooser's row into the read-out label and the preview. The format
 * chooser and the three end-time choosers redraw only the pending side on their Change, until
 * Apply moves it over. Each test opens a fresh panel from the fixture, sets TimeCurrent, TimeStop,
 * tempTimeStop and format directly or through the choosers, and compares the texts and both views.
 * Until the first refresh, the panel's setting flag keeps the choosers from doing that work.
 */
#include "display/ContainerView.h"
#include "support/countdowncases.h"
#include "support/panelfixture.h"
#include "support/producertestcase.h"
#include "support/testsupport.h"
#include "toolkit/clock.h"
#include "toolkit/exceptions.h"
#include "windows/WindowPresenter.h"

#include <QtTest>

using namespace PanelFixture;

namespace {

// Chooses the end time by the rows' texts, so that the last change sees all
// three choices.
void chooseEndTime(ContainerProducer &panel, const QString &hour, const QString &minute, const QString &half)
{
    // Rows are matched by their text as the choosers list them, with minutes zero-padded ("05",
    // "00"), so a test does not depend on where a row sits in the list.
    panel.PopupMenuEndHour()->setCurrentText(hour);
    panel.PopupMenuEndMinute()->setCurrentText(minute);
    panel.PopupMenuEndAMPM()->setCurrentText(half);
}

// Selects a row so that Change is raised even when the row is already the
// selected one.
void selectRow(PopupMenu *menu, int row)
{
    // The detour row raises its own Change first. Its effects are then overwritten by the second
    // call, which always moves to a different row and so always raises Change.
    menu->setListIndex(row == 0 ? 1 : 0);
    menu->setListIndex(row);
}

} // namespace

// One slot per behaviour; each _data slot feeds rows to the slot of the same name, which QFETCH
// reads by column name.
class TestProducerCountdown : public ProducerTestCase
{
    Q_OBJECT
private slots:
    // TimeRefresh: the live text, the read-out, the current-time label and the two views it feeds.
    void refreshRendersWholeSecondsInEachFormat_data();
    void refreshRendersWholeSecondsInEachFormat();
    void otherFormatCodesRenderLikeThree();
    void overtimeSign_data();
    void overtimeSign();
    void appliedAndPendingCountSeparately();
    void currentTimeReadOut_data();
    void currentTimeReadOut();
    void refreshHandsOneDateToBothDisplays();

    // The format chooser's Change, which redraws only the pending side.
    void formatChooserRendersTimeAhead_data();
    void formatChooserRendersTimeAhead();
    void formatChooserKeepsReadOutOncePassed();

    // The end-time choosers and EndTimeFromPopups, which turns their rows into a date on the
    // clock's current day.
    void endTimeChooserRendersTimeAhead_data();
    void endTimeChooserRendersTimeAhead();
    void choiceEarlierThanLastTick();
    void endTimeFromPopups_data();
    void endTimeFromPopups();
    void endTimeIsOnTheClocksDay();
    void endTimeWithoutHourFailsAndChangesNothing();

    // The default end time that opening sets, including nights when the clock skips or repeats an
    // hour, and days past midnight.
    void openingSetsDefaultEndTime_data();
    void openingSetsDefaultEndTime();
    void endTimeOnDaylightSavingNights_data();
    void endTimeOnDaylightSavingNights();
    void defaultEndTimePastMidnight_data();
    void defaultEndTimePastMidnight();

    // The setting flag that keeps the choosers idle until the first TimeRefresh.
    void guardHoldsUntilFirstRefresh();
};

// Whole seconds and the live texts in formats 0 to 3. The read-out shows the
// same, with a final blank after the words of formats 1 and 2.
void TestProducerCountdown::refreshRendersWholeSecondsInEachFormat_data()
{
    // Each row gives a number of seconds and four texts, one per format code, indexed by the code.
    CountdownCases::addWholeSecondsRows();
}

void TestProducerCountdown::refreshRendersWholeSecondsInEachFormat()
{
    // With a stop 61.6 s ahead, for example, Countdown must hold 61: the fraction is cut, not
    // rounded.
    QFETCH(qint64, seconds);
    QFETCH(QStringList, texts);
    // A fresh panel for each code, so no text or format left by one code can pass for the next
    // code's result.
    for (int code = 0; code < 4; ++code) {
        auto panel = openedPanel();
        const DatePtr now = today(10, 0, 0);
        panel->TimeCurrent = now;
        // The fraction of a second is dropped.
        panel->TimeStop = later(now, seconds * 1000 + 600);
        // The pending end equals the applied one, and the chooser's row equals the applied format,
        // so the live text, read-out and preview must all show the same count.
        panel->tempTimeStop = panel->TimeStop;
        panel->format = code;
        panel->PopupMenuDisplayFormat()->setListIndex(code);
        panel->TimeRefresh();

        const QString live = texts.at(code);
        // Only the word formats 1 and 2 give the read-out a trailing blank; the live text never
        // has one.
        const QString readOut = (code == 1 || code == 2) ? live + QLatin1Char(' ') : live;
        QCOMPARE(panel->Countdown, seconds);
        QCOMPARE(panel->CountdownText, live);
        QCOMPARE(panel->ContainerView1()->Countdown, seconds);
        QCOMPARE(panel->ContainerView1()->CountdownText, live);
        QCOMPARE(panel->LabelTimeRemaining1()->Text(), readOut);
        QCOMPARE(panel->ContainerPreview()->Countdown, seconds);
        QCOMPARE(panel->ContainerPreview()->CountdownText, live);
    }
}

// 10:00:00 to 10:59:01 is 59 minutes and 1 second, which format 3 writes as 0:59:01.
void TestProducerCountdown::otherFormatCodesRenderLikeThree()
{
    auto panel = openedPanel();
    panel->TimeCurrent = today(10, 0, 0);
    panel->TimeStop = today(10, 59, 1);
    panel->tempTimeStop = panel->TimeStop;
    // A code outside 0 to 3 gets no text of its own; it renders like 3.
    panel->format = 7;
    // A chooser with no selected row makes tempformat -1, and the read-out then also renders like
    // format 3.
    panel->PopupMenuDisplayFormat()->setListIndex(-1);
    panel->TimeRefresh();
    QCOMPARE(panel->tempformat, qint64(-1));
    QCOMPARE(panel->CountdownText, QStringLiteral("0:59:01"));
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("0:59:01"));
    QCOMPARE(panel->LabelCurrentTime1()->Text(), QStringLiteral("10:00:00 AM"));
}

// Each row puts the tick pastMsecs after the end and names the format and the expected texts.
void TestProducerCountdown::overtimeSign_data()
{
    QTest::addColumn<qint64>("pastMsecs");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("live");
    QTest::addColumn<QString>("readOut");
    QTest::newRow("same instant") << qint64(0) << 0 << "0:00"
                                  << "0:00";
    // Half a second past already carries the minus sign; at the same instant there is none.
    QTest::newRow("first second, format 0") << qint64(500) << 0 << "-0:00"
                                            << "-0:00";
    QTest::newRow("first second, format 2") << qint64(500) << 2 << "-0 Minute"
                                            << "-0 Minute ";
    // Format 0 counts overtime minutes up: 30 s past is shown as one minute.
    QTest::newRow("30 s past counts the minute up") << qint64(30000) << 0 << "-0:01"
                                                    << "-0:01";
    // 3,541,000 ms is 59 min 1 s; counted up it becomes 60 minutes, which carries into the hour as
    // 1 Hr 0 Min.
    QTest::newRow("59 min 1 s past carries") << qint64(3541000) << 1 << "-1 Hr 0 Min"
                                             << "-1 Hr 0 Min ";
}

// The end time is fixed at 10:00 and the tick is placed after it, so every row is overtime.
void TestProducerCountdown::overtimeSign()
{
    QFETCH(qint64, pastMsecs);
    QFETCH(int, code);
    QFETCH(QString, live);
    QFETCH(QString, readOut);
    auto panel = openedPanel();
    panel->TimeStop = today(10, 0, 0);
    panel->tempTimeStop = panel->TimeStop;
    panel->TimeCurrent = later(panel->TimeStop, pastMsecs);
    panel->format = code;
    panel->PopupMenuDisplayFormat()->setListIndex(code);
    panel->TimeRefresh();
    QCOMPARE(panel->CountdownText, live);
    QCOMPARE(panel->ContainerView1()->CountdownText, live);
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), readOut);
    // The preview shows the read-out's text without its trailing blank.
    QCOMPARE(panel->ContainerPreview()->CountdownText, readOut.trimmed());
}

// Applied end ten minutes ahead, pending end thirty seconds behind: the two must not be mixed.
void TestProducerCountdown::appliedAndPendingCountSeparately()
{
    auto panel = openedPanel();
    panel->TimeCurrent = today(10, 0, 0);
    panel->TimeStop = today(10, 10, 0);
    // The format chooser stays on its opening row 0, so the read-out is written in format 0 while
    // the live text uses the applied format 3.
    panel->tempTimeStop = today(9, 59, 30);
    panel->format = 3;
    panel->TimeRefresh();
    // The live text counts to the applied end in the applied format; the
    // read-out and the preview to the pending end in the chooser's format.
    QCOMPARE(panel->CountdownText, QStringLiteral("0:10:00"));
    QCOMPARE(panel->Countdown, qint64(600));
    // 30 s past in format 0, with the minute counted up.
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("-0:01"));
    // The preview's Countdown holds 30, the seconds to the pending end, without the sign the text
    // carries.
    QCOMPARE(panel->ContainerPreview()->Countdown, qint64(30));
    QCOMPARE(panel->ContainerView1()->TimeStop, panel->TimeStop);
    QVERIFY(panel->ContainerPreview()->TimeStop != panel->tempTimeStop);
}

// The current-time label follows the chooser's format and the default locale's 12- or 24-hour
// clock.
void TestProducerCountdown::currentTimeReadOut_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("code");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("12:07, format 0") << QTime(12, 7, 5) << 0 << us << "12:07";
    QTest::newRow("12:07, format 1") << QTime(12, 7, 5) << 1 << us << "12:07 PM";
    QTest::newRow("12:07, format 2") << QTime(12, 7, 5) << 2 << us << "12:07 PM";
    QTest::newRow("12:07, format 3") << QTime(12, 7, 5) << 3 << us << "12:07:05 PM";
    // A one-digit hour leaves a trailing blank in the text.
    QTest::newRow("one-digit hour keeps the blank") << QTime(9, 5, 0) << 0 << us << "9:05 ";
    // Under a 24-hour locale format 0 writes 15:07 with no AM or PM.
    QTest::newRow("24-hour 15:07, format 0")
        << QTime(15, 7, 5) << 0 << QLocale(QLocale::German, QLocale::Germany) << "15:07";
}

void TestProducerCountdown::currentTimeReadOut()
{
    QFETCH(QTime, time);
    QFETCH(int, code);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    // The locale is process-wide, so it is set per row and put back to US English by the scope
    // guard even when a QCOMPARE returns early; later tests expect US texts.
    QLocale::setDefault(locale);
    const auto usAgain = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    auto panel = openedPanel();
    panel->TimeCurrent = Date::fromDateTime(QDateTime(Clock::now().date(), time));
    panel->PopupMenuDisplayFormat()->setListIndex(code);
    panel->TimeRefresh();
    QCOMPARE(panel->LabelCurrentTime1()->Text(), text);
}

// With nothing preset, the refresh fills TimeCurrent from the clock and hands that same date to
// the mirror and the preview.
void TestProducerCountdown::refreshHandsOneDateToBothDisplays()
{
    auto panel = openedPanel();
    // The first refresh also clears the setting flag that opening leaves on.
    panel->TimeRefresh();
    QVERIFY(panel->TimeCurrent);
    QCOMPARE(panel->ContainerView1()->TimeCurrent, panel->TimeCurrent);
    QCOMPARE(panel->ContainerPreview()->TimeCurrent, panel->TimeCurrent);
    QCOMPARE(panel->ContainerView1()->TimeStop, panel->TimeStop);
    QVERIFY(!panel->setting);
}

// Pending end time ahead of the last tick by the given time, and the
// read-out that the format chooser writes in each format.
void TestProducerCountdown::formatChooserRendersTimeAhead_data()
{
    CountdownCases::addFormatChooserAheadRows();
}

// refreshedPanel has had a refresh, so the choosers are no longer held back by the setting flag.
void TestProducerCountdown::formatChooserRendersTimeAhead()
{
    QFETCH(qint64, aheadMsecs);
    QFETCH(QStringList, texts);
    for (int code = 0; code < 4; ++code) {
        auto panel = refreshedPanel();
        panel->TimeCurrent = today(10, 0, 0);
        panel->tempTimeStop = later(panel->TimeCurrent, aheadMsecs);
        const DatePtr applied = panel->TimeStop;
        // Code 0 is already the selected row, so without the detour in selectRow no Change would
        // run for it.
        selectRow(panel->PopupMenuDisplayFormat(), code);

        QCOMPARE(panel->tempformat, qint64(code));
        QCOMPARE(panel->LabelTimeRemaining1()->Text(), texts.at(code));
        QCOMPARE(panel->ContainerPreview()->format, qint64(code));
        QCOMPARE(panel->ContainerPreview()->CountdownText, texts.at(code));
        // Any redraw by a chooser turns the preview check box on.
        QVERIFY(panel->CheckBoxPreview()->Value());
        // Pending only: the applied format and the mirror keep theirs.
        QCOMPARE(panel->format, qint64(0));
        QCOMPARE(panel->ContainerView1()->format, qint64(0));
        QCOMPARE(panel->TimeStop, applied);
    }
}

// Once the pending end has passed, the format chooser leaves the read-out as it was, copies it to
// the preview, and still changes the preview's format.
void TestProducerCountdown::formatChooserKeepsReadOutOncePassed()
{
    auto panel = refreshedPanel();
    panel->TimeCurrent = today(10, 0, 0);
    panel->LabelTimeRemaining1()->setText(QStringLiteral("earlier"));
    // 100 ms behind the last tick is enough to count as passed.
    panel->tempTimeStop = later(panel->TimeCurrent, -100);
    panel->PopupMenuDisplayFormat()->setListIndex(3);
    // The label keeps its planted text: the chooser did not rewrite it.
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("earlier"));
    QCOMPARE(panel->ContainerPreview()->CountdownText, QStringLiteral("earlier"));
    QCOMPARE(panel->ContainerPreview()->format, qint64(3));
    QCOMPARE(panel->LabelCurrentTime1()->Text(), QStringLiteral("10:00:00 AM"));
}

// Pending end time ahead of the last tick by the given time, and the
// end-time choosers' own read-out in formats 0 to 3.
void TestProducerCountdown::endTimeChooserRendersTimeAhead_data()
{
    CountdownCases::addEndTimeChooserAheadRows();
}

// The clock is set aheadMsecs before 23:00 and the choosers pick 11:00 PM, so each row's ahead
// time is the distance to that pick.
void TestProducerCountdown::endTimeChooserRendersTimeAhead()
{
    QFETCH(qint64, aheadMsecs);
    QFETCH(qint64, seconds);
    QFETCH(QStringList, texts);
    for (int code = 0; code < 4; ++code) {
        auto panel = refreshedPanel();
        const DatePtr applied = panel->TimeStop;
        panel->TimeCurrent = later(today(23, 0, 0), -aheadMsecs);
        // The end-time choosers render with tempformat, so the test sets it directly instead of
        // going through the format chooser.
        panel->tempformat = code;
        chooseEndTime(*panel, "11", "00", "PM");

        // The pick is read on the clock's day, here the same day as the tick.
        QCOMPARE(panel->tempTimeStop->dateTime(), today(23, 0, 0)->dateTime());
        QCOMPARE(panel->LabelTimeRemaining1()->Text(), texts.at(code));
        QCOMPARE(panel->ContainerPreview()->Countdown, seconds);
        QCOMPARE(panel->ContainerPreview()->CountdownText, texts.at(code));
        QCOMPARE(panel->ContainerPreview()->TimeStop, panel->tempTimeStop);
        QVERIFY(panel->CheckBoxPreview()->Value());
        QCOMPARE(panel->TimeStop, applied);
        QCOMPARE(panel->ContainerView1()->TimeStop, applied);
    }
}

// The choosers' read-out is only redrawn while the pending end is ahead of the last tick.
void TestProducerCountdown::choiceEarlierThanLastTick()
{
    auto panel = refreshedPanel(); // at 10:00, the end time 10:44
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("0:44"));
    QCOMPARE(panel->ContainerPreview()->Countdown, qint64(2640));

    // 8:00 AM is two hours before the 10:00 tick.
    chooseEndTime(*panel, "8", "00", "AM");
    // Today, not tomorrow; the read-out and the preview's seconds stay.
    QCOMPARE(panel->tempTimeStop->dateTime(), today(8, 0, 0)->dateTime());
    QCOMPARE(panel->ContainerPreview()->TimeStop, panel->tempTimeStop);
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("0:44"));
    QCOMPARE(panel->ContainerPreview()->Countdown, qint64(2640));
    QCOMPARE(panel->ContainerPreview()->CountdownText, QStringLiteral("0:44"));

    // The next tick counts the pending overtime.
    panel->TimeRefresh();
    // The next tick measures 10:00 against 8:00, two hours past, in format 0; the live text still
    // counts to the applied 10:44.
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("-2:00"));
    QCOMPARE(panel->CountdownText, QStringLiteral("0:44"));
}

// Each row gives the three choosers' texts and the time of day they must read as.
void TestProducerCountdown::endTimeFromPopups_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("half");
    QTest::addColumn<QTime>("time");
    QTest::newRow("9 05 AM") << "9"
                             << "05"
                             << "AM" << QTime(9, 5);
    QTest::newRow("9 05 PM") << "9"
                             << "05"
                             << "PM" << QTime(21, 5);
    // 12 PM is hour 12, not 24.
    QTest::newRow("12 30 PM is noon") << "12"
                                      << "30"
                                      << "PM" << QTime(12, 30);
    QTest::newRow("11 59 PM") << "11"
                              << "59"
                              << "PM" << QTime(23, 59);
    // 12 AM is hour 0.
    QTest::newRow("12 30 AM is after midnight") << "12"
                                                << "30"
                                                << "AM" << QTime(0, 30);
    QTest::newRow("4 30 AM") << "4"
                             << "30"
                             << "AM" << QTime(4, 30);
    QTest::newRow("4 30 PM") << "4"
                             << "30"
                             << "PM" << QTime(16, 30);
}

// A fresh panel with no refresh: EndTimeFromPopups only reads the choosers' rows.
void TestProducerCountdown::endTimeFromPopups()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, half);
    QFETCH(QTime, time);
    auto panel = openedPanel();
    chooseEndTime(*panel, hour, minute, half);
    QCOMPARE(panel->PopupMenuEndHour()->Text(), hour);
    // The day is the one the fixture's clock is set to.
    QCOMPARE(panel->EndTimeFromPopups()->dateTime(), QDateTime(QDate(2026, 12, 12), time));
}

// The day comes from the clock at the moment of the call, not from the moment the rows were
// chosen.
void TestProducerCountdown::endTimeIsOnTheClocksDay()
{
    auto panel = openedPanel();
    chooseEndTime(*panel, "9", "05", "AM");
    // The clock moves to another day at 23:30, later than the chosen 9:05.
    TestSupport::setNow(2027, 3, 1, 23, 30, 0);
    // No move to the next day: 9:05 is read on the clock's new day even though it has already
    // passed.
    QCOMPARE(panel->EndTimeFromPopups()->dateTime(), QDateTime(QDate(2027, 3, 1), QTime(9, 5)));
}

// An hour chooser with no row makes the choosers unreadable.
void TestProducerCountdown::endTimeWithoutHourFailsAndChangesNothing()
{
    auto panel = refreshedPanel();
    // -1 leaves the hour chooser with no row.
    panel->PopupMenuEndHour()->setListIndex(-1);
    TestSupport::clearMessages();
    QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, panel->EndTimeFromPopups());
    // A row in the half-of-day chooser does not make up for the missing hour.
    panel->PopupMenuEndAMPM()->setListIndex(1);
    QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, panel->EndTimeFromPopups());

    // Through the choosers the failure reaches the unhandled-exception
    // handler before anything is written.
    TestSupport::clearMessages();
    const DatePtr pending = panel->tempTimeStop;
    const QString readOut = panel->LabelTimeRemaining1()->Text();
    const DatePtr previewStop = panel->ContainerPreview()->TimeStop;
    // The minute chooser's Change reads the rows too; the exception ends it before the pending
    // end, read-out or preview changes.
    panel->PopupMenuEndMinute()->setListIndex(5);
    // Exactly one message box, from the unhandled-exception handler.
    QCOMPARE(TestSupport::takeMessages().size(), 1);
    QCOMPARE(panel->tempTimeStop, pending);
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), readOut);
    QCOMPARE(panel->ContainerPreview()->TimeStop, previewStop);
    QVERIFY(!panel->CheckBoxPreview()->Value());
}

// Each row gives the opening moment, the expected default end, and the choosers' texts for it.
void TestProducerCountdown::openingSetsDefaultEndTime_data()
{
    QTest::addColumn<QDateTime>("opened");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QStringList>("rows");
    const QDate day(2026, 12, 12);
    // 10:15:30.5 plus 44 minutes is 10:59:30.5; the seconds are dropped, leaving 10:59.
    QTest::newRow("10:15:30.5") << QDateTime(day, QTime(10, 15, 30, 500)) << QDateTime(day, QTime(10, 59))
                                << QStringList{"10", "59", "AM"};
    QTest::newRow("11:20:00.0") << QDateTime(day, QTime(11, 20)) << QDateTime(day, QTime(12, 4))
                                << QStringList{"12", "04", "PM"};
    QTest::newRow("23:15:59") << QDateTime(day, QTime(23, 15, 59)) << QDateTime(day, QTime(23, 59))
                              << QStringList{"11", "59", "PM"};
    // 23:16:10 plus 44 minutes is 00:00:10, so the default end falls on the next day at 12:00 AM.
    QTest::newRow("23:16:10") << QDateTime(day, QTime(23, 16, 10)) << QDateTime(day.addDays(1), QTime(0, 0))
                              << QStringList{"12", "00", "AM"};
    QTest::newRow("12:00:00.0") << QDateTime(day, QTime(12, 0)) << QDateTime(day, QTime(12, 44))
                                << QStringList{"12", "44", "PM"};
}

// The clock is set before the panel exists, since opening reads it.
void TestProducerCountdown::openingSetsDefaultEndTime()
{
    QFETCH(QDateTime, opened);
    QFETCH(QDateTime, end);
    QFETCH(QStringList, rows);
    // Every row opens the panel on the same day, at different times.
    TestSupport::setNow(opened);
    ContainerProducer panel;
    panel.raiseOpen();

    QCOMPARE(panel.TimeStop->dateTime(), end);
    // No chooser's Change did any work while the panel opened.
    QCOMPARE(panel.tempTimeStop, panel.TimeStop);
    QCOMPARE(panel.TimeStart->dateTime(), opened);
    QCOMPARE(panel.PopupMenuEndHour()->Text(), rows.at(0));
    QCOMPARE(panel.PopupMenuEndMinute()->Text(), rows.at(1));
    QCOMPARE(panel.PopupMenuEndAMPM()->Text(), rows.at(2));
    // With no refresh yet the read-out keeps its opening text.
    QCOMPARE(panel.LabelTimeRemaining1()->Text(), QStringLiteral("00:00:00"));
    QVERIFY(!panel.CheckBoxPreview()->Value());
    // The rows read back as the same hour and minute.
    const DatePtr chosen = panel.EndTimeFromPopups();
    QCOMPARE(chosen->Hour(), panel.TimeStop->Hour());
    QCOMPARE(chosen->Minute(), panel.TimeStop->Minute());
}

// The New York clock on the night it skips an hour and the night it repeats one; openings are
// given in UTC so the instants are unambiguous.
void TestProducerCountdown::endTimeOnDaylightSavingNights_data()
{
    QTest::addColumn<QDateTime>("opened"); // in UTC
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("picked");

    // Builds a UTC moment on the given month, day, hour and minute.
    const auto utc = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
    };
    // 01:50 EST; the clock goes from 1:59:59 to 3:00, so 44 minutes on is
    // 3:34 EDT, and a 2:34 chosen that night is read as the clock shows it.
    QTest::newRow("night forward, 1:50") << utc(3, 8, 6, 50) << QStringList{"3", "34", "AM"}
                                         << QStringList{"2", "34", "AM"};
    // The clock goes from 1:59:59 EDT back to 1:00 EST.
    QTest::newRow("night back, 0:50 EDT")
        << utc(11, 1, 4, 50) << QStringList{"1", "34", "AM"} << QStringList{"1", "34", "AM"};
    // 5:30 UTC is the first 1:30, in daylight time; 44 minutes on is 6:14 UTC, which reads 1:14
    // standard time.
    QTest::newRow("night back, first 1:30")
        << utc(11, 1, 5, 30) << QStringList{"1", "14", "AM"} << QStringList{"1", "14", "AM"};
    // 6:30 UTC is the second 1:30, in standard time; 44 minutes on is 7:14 UTC, which reads 2:14.
    QTest::newRow("night back, second 1:30")
        << utc(11, 1, 6, 30) << QStringList{"2", "14", "AM"} << QStringList{"2", "14", "AM"};
}

void TestProducerCountdown::endTimeOnDaylightSavingNights()
{
    QFETCH(QDateTime, opened);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, picked);
    // The zone stays in force until inZone goes out of scope at the end of the test.
    TestSupport::ScopedTimeZone inZone("America/New_York");
    // stoppedProducer opens real windows, so they are closed even when a QCOMPARE returns early.
    const auto closing = qScopeGuard([] { closeWindows(); });
    // The clock takes the local reading of the UTC opening moment.
    TestSupport::setNow(opened.toLocalTime());
    const QDateTime end = opened.addSecs(44 * 60);

    // The whole program is opened and stopped, so Apply reaches the presenting window.
    ContainerProducer *panel = stoppedProducer()->ContainerProducer1();
    // The default end time is 44 minutes of real time ahead, on the clock's
    // reading.
    QCOMPARE(panel->TimeStop->dateTime().toUTC(), end);
    QCOMPARE(panel->PopupMenuEndHour()->Text(), rows.at(0));
    QCOMPARE(panel->PopupMenuEndMinute()->Text(), rows.at(1));
    QCOMPARE(panel->PopupMenuEndAMPM()->Text(), rows.at(2));
    // One timer action gives the tick that refreshes the live text.
    WindowProducer::Instance()->TimerClock_Action(nullptr);
    QCOMPARE(panel->CountdownText, QStringLiteral("0:44"));

    // Choosing the end time again, and Apply, keep that instant.
    chooseEndTime(*panel, picked.at(0), picked.at(1), picked.at(2));
    // The picks can equal the rows already shown, so this forces one more Change that reads all
    // three rows.
    selectRow(panel->PopupMenuEndAMPM(), panel->PopupMenuEndAMPM()->ListIndex());
    QCOMPARE(panel->tempTimeStop->dateTime().toUTC(), end);
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("0:45"));
    panel->PushButtonApply()->Push();
    QCOMPARE(TestSupport::messages(), QStringList());
    QCOMPARE(panel->TimeStop->dateTime().toUTC(), end);
    QCOMPARE(panel->CountdownText, QStringLiteral("0:44"));
    const ContainerView *presented = WindowPresenter::Instance()->ContainerView1();
    // The presenting window gets the very TimeStop the panel applied, not a fresh one.
    QCOMPARE(presented->TimeStop, panel->TimeStop);
    QCOMPARE(presented->CountdownText, QStringLiteral("0:44"));
}

// Each row gives the choosers' picks in order, when to apply, the expected applied end, and the
// presented texts at Apply and one minute later.
void TestProducerCountdown::defaultEndTimePastMidnight_data()
{
    QTest::addColumn<QList<QStringList>>("picks"); // hour, minute, half
    QTest::addColumn<qint64>("applyAfterMsecs");   // from the first tick
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("atApply");
    QTest::addColumn<QString>("aMinuteLater");

    // Opened at 23:50:00, the default end is 00:34 the next day; the first
    // tick is at 23:50:01. Minutes of the "12:00" format are counted up.
    const QDate day(2026, 12, 12);
    const QDateTime defaultEnd(day.addDays(1), QTime(0, 34));
    // 23:50:01 to 00:34 is 43 min 59 s, counted up to 0:44; a minute later 42:59 is shown as 0:43.
    QTest::newRow("choosers untouched") << QList<QStringList>{} << qint64(0) << defaultEnd << "0:44"
                                        << "0:43";
    // An end the user picks is on the current day: 23:10:01 past.
    QTest::newRow("12:40 AM picked") << QList<QStringList>{{"12", "40", "AM"}} << qint64(0)
                                     << QDateTime(day, QTime(0, 40)) << "-23:11"
                                     << "-23:12";
    // The choosers show the default's reading again: it is the default.
    QTest::newRow("minute changed and back")
        << QList<QStringList>{{"12", "35", "AM"}, {"12", "34", "AM"}} << qint64(0) << defaultEnd << "0:44"
        << "0:43";
    QTest::newRow("half of the day changed and back")
        << QList<QStringList>{{"12", "34", "PM"}, {"12", "34", "AM"}} << qint64(0) << defaultEnd << "0:44"
        << "0:43";
    // Applied at 00:10:01: the current day's 00:34 is the default itself.
    QTest::newRow("applied after midnight") << QList<QStringList>{} << qint64(20 * 60 * 1000) << defaultEnd << "0:24"
                                            << "0:23";
    // Applied at 10:00:01 the day after the default's day: 00:34 of that
    // day, like any end, 9:26:01 past.
    QTest::newRow("applied the day after") << QList<QStringList>{} << qint64((34 * 60 + 10) * 60 * 1000)
                                           << QDateTime(day.addDays(2), QTime(0, 34)) << "-9:27"
                                           << "-9:28";
}

// The first tick comes before any pick, so the choosers are no longer held back by the setting
// flag.
void TestProducerCountdown::defaultEndTimePastMidnight()
{
    QFETCH(QList<QStringList>, picks);
    QFETCH(qint64, applyAfterMsecs);
    QFETCH(QDateTime, end);
    // The clock is set before stoppedProducer opens the panel, so the default end is measured from
    // 23:50.
    TestSupport::setNow(QDateTime(QDate(2026, 12, 12), QTime(23, 50)));
    ContainerProducer *panel = stoppedProducer()->ContainerProducer1();
    QCOMPARE(panel->PopupMenuEndHour()->Text(), QStringLiteral("12"));
    QCOMPARE(panel->PopupMenuEndMinute()->Text(), QStringLiteral("34"));
    QCOMPARE(panel->PopupMenuEndAMPM()->Text(), QStringLiteral("AM"));
    tick();
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("0:44"));

    for (const QStringList &pick : picks)
        chooseEndTime(*panel, pick.at(0), pick.at(1), pick.at(2));
    // Untouched choosers leave the pending end as opening set it, so it is compared only after a
    // pick.
    if (!picks.isEmpty()) {
        // The pending end, on the preview, is the one Apply gives.
        QCOMPARE(panel->tempTimeStop->dateTime(), end);
        QCOMPARE(panel->ContainerPreview()->TimeStop, panel->tempTimeStop);
    }
    // The clock moves before Apply, so Apply reads the rows against a later current day.
    if (applyAfterMsecs)
        tick(applyAfterMsecs);
    panel->PushButtonApply()->Push();
    QCOMPARE(TestSupport::messages(), QStringList());

    QCOMPARE(panel->TimeStop->dateTime(), end);
    const ContainerView *presented = WindowPresenter::Instance()->ContainerView1();
    QCOMPARE(presented->TimeStop, panel->TimeStop);
    // QTEST compares with the current row's column of that name.
    QTEST(presented->CountdownText, "atApply");
    tick(60 * 1000);
    QTEST(presented->CountdownText, "aMinuteLater");
}

// A panel that is open but not yet refreshed still has the setting flag on.
void TestProducerCountdown::guardHoldsUntilFirstRefresh()
{
    auto panel = openedPanel();
    const DatePtr pending = panel->tempTimeStop;
    const DatePtr previewStop = panel->ContainerPreview()->TimeStop;

    // The format chooser, the end-time choosers and the colour chooser are all changed while the
    // flag holds.
    panel->PopupMenuDisplayFormat()->setListIndex(2);
    chooseEndTime(*panel, "3", "15", "PM");
    // This chooser sets the time colour, the one change that reaches the preview while the flag
    // holds.
    panel->PopupMenu1()->setListIndex(3);

    // None of the format or end-time changes reached the pending values.
    QCOMPARE(panel->tempformat, qint64(0));
    QCOMPARE(panel->tempTimeStop, pending);
    QCOMPARE(panel->LabelCurrentTime1()->Text(), QStringLiteral("00:00:00"));
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("00:00:00"));
    QCOMPARE(panel->ContainerPreview()->format, qint64(0));
    QCOMPARE(panel->ContainerPreview()->TimeStop, previewStop);
    QVERIFY(!panel->CheckBoxPreview()->Value());
    QVERIFY(mirrorInPlace(*panel));
    // The colour edit still reaches the parked preview.
    QCOMPARE(panel->ContainerPreview()->ColorTime, QStringLiteral("Red"));

    // The refresh reads the format chooser's row all the same, and ends the
    // guard.
    panel->TimeRefresh();
    QVERIFY(!panel->setting);
    QCOMPARE(panel->tempformat, qint64(2));
    // The pending end is still the default 44 minutes ahead: the 3:15 PM pick made while the flag
    // held was dropped, not kept for later.
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("44 Minutes "));

    // 3:16 differs from the shown 3:15, so setCurrentText on the minute chooser raises Change and
    // the pick is used.
    chooseEndTime(*panel, "3", "16", "PM");
    QCOMPARE(panel->tempTimeStop->dateTime(), today(15, 16, 0)->dateTime());
    QVERIFY(panel->CheckBoxPreview()->Value());
}

// QTEST_MAIN supplies main, creates the application object and runs the slots above in the order
// they are declared.
QTEST_MAIN(TestProducerCountdown)
#include "tst_producercountdown.moc"
