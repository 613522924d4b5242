/*
 * Opens the producer panel through the fixture and checks the settings path: the warning choosers,
 * how colour and flash warnings draw on the preview, what Apply copies to the panel, the mirror
 * and the presenter window, and what Save writes to and restores from the preferences store. Edits
 * land only on ContainerPreview and tick Preview. Apply, by PushButtonApply or UpdateSettings,
 * copies the pending state out, unticks Preview and re-arms the auto-tick, while Save stores
 * without applying. Pixel checks grab the rendered view and count pixels in its time area, so
 * drawing is judged as a viewer would see it. Most slots call tick() before editing, after which
 * the first edit ticks Preview.
 */
#include "display/ColorNames.h"
#include "display/ContainerView.h"
#include "producer/ContainerProducer.h"
#include "settings/ApplicationIdentifier.h"
#include "settings/classPreferences.h"
#include "support/panelfixture.h"
#include "support/pixels.h"
#include "support/producertestcase.h"
#include "support/sqlfile.h"
#include "support/testsupport.h"
#include "windows/WindowPresenter.h"
#include "windows/WindowProducer.h"

#include <QtTest>

using namespace PanelFixture;

namespace {

// restoresStoredSettings and the Save tests open the store with this identifier and expect to meet
// the panel's values there.
const QString identifier = applicationIdentifier();

// Returns the rows in chooser order, so a whole list can be compared in one QCOMPARE.
QStringList rowsOf(const PopupMenu *menu)
{
    QStringList rows;
    for (int i = 0; i < menu->ListCount(); ++i)
        rows << menu->List(i);
    return rows;
}

// Blue time text drawn in the display's time area, as a person would see it.
int bluePixelsOfTime(ContainerView *view)
{
    const QImage image = Pixels::grab(*view);
    // Tests compare this count with 0 for the hidden half of a flash and with more than 50 for
    // shown text.
    return Pixels::count(image, Pixels::timeArea(*view), qRgb(0, 0, 255));
}

// Ink of the time text, whatever its colour: pixels in the time area, inside
// the preview frame, that are not the background.
int timeInkOf(ContainerView *view)
{
    const QImage image = Pixels::grab(*view);
    // The time area is inset by 4 pixels on the left, top and right but not at the bottom, so a
    // 100 × 40 area gives a 92 × 36 region.
    const QRect inside = Pixels::timeArea(*view).adjusted(4, 4, -4, 0);
    const QColor background = ColorNames::colorOf(view->ColorBackground, ColorNames::fallbackBackground);
    // Ink is the region's pixel count less its background pixels: a 92 × 36 region has 3312
    // pixels, so 3312 background pixels mean no ink.
    return inside.width() * inside.height() - Pixels::count(image, inside, background.rgb());
}

// The hidden half of a running flash.
void hideTime(ContainerView *view)
{
    // The handler runs once and only while the time shows, so the view ends hidden whether it
    // started shown or hidden.
    if (view->timeVisible)
        view->TimerFlashing_Action(view->TimerFlashing());
}

// These are the three views Apply writes to, and each can run its own flash.
enum class LiveDisplay { Mirror, Preview, Presenter };

ContainerView *displayOf(ContainerProducer *panel, LiveDisplay display)
{
    switch (display) {
    case LiveDisplay::Mirror:
        return panel->ContainerView1();
    case LiveDisplay::Preview:
        return panel->ContainerPreview();
    // Presenter breaks out to the final return, so the switch names every enumerator and every
    // path returns a view, here the one held by WindowPresenter::Instance().
    case LiveDisplay::Presenter:
        break;
    }
    return WindowPresenter::Instance()->ContainerView1();
}

// An edit that reaches the preview, to another row or value than the
// opening gave.
enum class PreviewEdit {
    FlashBox,
    FlashMinutes,
    ColourBox,
    ColourMinutes,
    TimeColour,
    BackgroundColour,
    MessageColour,
    WarningColour
};

void edit(ContainerProducer *panel, PreviewEdit edit)
{
    switch (edit) {
    case PreviewEdit::FlashBox:
        panel->CheckBoxWarningFlash()->setValue(true);
        break;
    case PreviewEdit::FlashMinutes:
        // Warning-minute rows run from "0" to "30", so the row index equals the minutes: 3 here
        // and 9 below, both away from the opening row 4.
        panel->PopupMenuWarningFlashTime()->setListIndex(3);
        break;
    case PreviewEdit::ColourBox:
        panel->CheckBoxWarningColor()->setValue(true);
        break;
    case PreviewEdit::ColourMinutes:
        panel->PopupMenuWarningColorTime()->setListIndex(9);
        break;
    case PreviewEdit::TimeColour:
        panel->PopupMenu1()->setListIndex(3); // "Red"
        break;
    case PreviewEdit::BackgroundColour:
        panel->PopupMenu2()->setListIndex(11); // "Maroon"
        break;
    case PreviewEdit::MessageColour:
        panel->PopupMenu3()->setListIndex(4); // "Blue"
        break;
    case PreviewEdit::WarningColour:
        panel->PopupMenuWarningColor()->setListIndex(1); // "Black"
        break;
    }
}

} // namespace

// Registering the enums lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(LiveDisplay)
Q_DECLARE_METATYPE(PreviewEdit)

class TestProducerSettings : public ProducerTestCase
{
    Q_OBJECT
private slots:
    // Both warning-minute choosers open with 31 rows, "0" to "30", on row 4; no tick runs, so
    // nothing here is armed.
    void minuteChoosersOpenOnFour()
    {
        ContainerProducer *panel = openPanel();
        QStringList minutes;
        for (int i = 0; i <= 30; ++i)
            minutes << QString::number(i);
        for (PopupMenu *menu : {panel->PopupMenuWarningColorTime(), panel->PopupMenuWarningFlashTime()}) {
            QCOMPARE(rowsOf(menu), minutes);
            // Text "4" means row 4, since each row's text is its own index.
            QCOMPARE(menu->Text(), QStringLiteral("4"));
        }
        // The flash minutes reach the preview from the chooser; the colour
        // minutes are then copied over from the mirror, which keeps its own
        // until Apply.
        QCOMPARE(panel->ContainerPreview()->warningflashingtime, qint64(4));
        QCOMPARE(panel->ContainerView1()->warningflashingtime, qint64(0));
        QCOMPARE(panel->ContainerPreview()->warningcolortime, panel->ContainerView1()->warningcolortime);
        QVERIFY(!panel->CheckBoxPreview()->Value());
    }

    void warningEditsGoToThePreviewOnly()
    {
        ContainerProducer *panel = openPanel();
        tick();
        ContainerView *preview = panel->ContainerPreview();
        ContainerView *mirror = panel->ContainerView1();
        // Row 30 is 30 minutes.
        panel->PopupMenuWarningColorTime()->setListIndex(30);
        QCOMPARE(preview->warningcolortime, qint64(30));
        // The first edit after opening ticks Preview and swaps the preview in.
        QVERIFY(panel->CheckBoxPreview()->Value());
        QVERIFY(previewInPlace(*panel));
        panel->PopupMenuWarningFlashTime()->setListIndex(0);
        QCOMPARE(preview->warningflashingtime, qint64(0));
        panel->CheckBoxWarningColor()->setValue(true);
        QVERIFY(preview->warning);
        panel->CheckBoxWarningFlash()->setValue(true);
        QVERIFY(preview->Flashing);

        // The mirror, the panel and the presenter keep their opening values, because nothing
        // before Apply writes to them.
        QCOMPARE(mirror->warningcolortime, qint64(0));
        QVERIFY(!mirror->warning);
        QVERIFY(!mirror->Flashing);
        QVERIFY(!panel->Flashing);
        QVERIFY(!WindowPresenter::Instance()->ContainerView1()->Flashing);
    }

    void colourWarningOnThePreview_data()
    {
        QTest::addColumn<qint64>("countdown");
        QTest::addColumn<int>("overtimeMsecs");
        QTest::addColumn<bool>("warned");
        // The threshold is the opening 4 minutes. 270 s is 4.5 minutes, above it, so there is no
        // warning; 240 s is exactly 4 minutes and is warned, so the bound is inclusive. The
        // overtime row still has 600 s on Countdown, but its stop time is 500 ms in the past, and
        // it is warned all the same.
        QTest::newRow("270 s: 4.5 minutes") << qint64(270) << 0 << false;
        QTest::newRow("240 s: 4 minutes") << qint64(240) << 0 << true;
        QTest::newRow("in overtime") << qint64(600) << 500 << true;
    }

    void colourWarningOnThePreview()
    {
        QFETCH(qint64, countdown);
        QFETCH(int, overtimeMsecs);
        ContainerProducer *panel = openPanel();
        tick();
        ContainerView *preview = panel->ContainerPreview();
        panel->CheckBoxWarningColor()->setValue(true);
        // The preview took the mirror's warning colour and minutes at opening;
        // picking them gives it the chooser's.
        panel->PopupMenuWarningColorTime()->setListIndex(5);
        panel->PopupMenuWarningColorTime()->setListIndex(4);
        panel->PopupMenuWarningColor()->setListIndex(1);
        panel->PopupMenuWarningColor()->setListIndex(0);
        // The time area is made to show the countdown, with fixed text so the pixel count does not
        // depend on the clock.
        preview->DisplayingTime = false;
        preview->CountdownText = QStringLiteral("0:04");
        preview->Countdown = countdown;
        // The stop time is overtimeMsecs before the panel's current time: 0 puts it at that time,
        // and 500 puts it half a second earlier.
        preview->TimeStop = Date::fromDateTime(panel->TimeCurrent->dateTime().addMSecs(-overtimeMsecs));
        const QImage image = Pixels::grab(*preview);
        // More than 50 pixels of a pure colour decides which colour the time is drawn in; red is
        // the warning colour, and blue is the time colour PopupMenu1 opens on.
        const bool red = Pixels::count(image, Pixels::timeArea(*preview), qRgb(255, 0, 0)) > 50;
        const bool blue = Pixels::count(image, Pixels::timeArea(*preview), qRgb(0, 0, 255)) > 50;
        QTEST(red, "warned");
        // Exactly one of the two colours must show.
        QCOMPARE(blue, !red);
    }

    void flashThresholdOnThePreview_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<qint64>("countdown");
        QTest::addColumn<bool>("flashing");
        // The flash threshold is inclusive in seconds. 2 minutes is 120 s, so 120 s flashes and
        // 121 s does not; at 0 minutes only a countdown of exactly 0 flashes.
        QTest::newRow("2 min, 120 s") << 2 << qint64(120) << true;
        QTest::newRow("2 min, 121 s") << 2 << qint64(121) << false;
        QTest::newRow("0 min, 0 s") << 0 << qint64(0) << true;
        QTest::newRow("0 min, 1 s") << 0 << qint64(1) << false;
    }

    void flashThresholdOnThePreview()
    {
        QFETCH(int, threshold);
        QFETCH(qint64, countdown);
        ContainerProducer *panel = openPanel();
        tick();
        ContainerView *preview = panel->ContainerPreview();
        // On this chooser the row index equals the minutes.
        panel->PopupMenuWarningFlashTime()->setListIndex(threshold);
        preview->Countdown = countdown;
        // Countdown is set before the box is ticked, so the flash handler sees it when it decides
        // whether to start the timer.
        panel->CheckBoxWarningFlash()->setValue(true);
        QTEST(preview->TimerFlashing()->isRunning(), "flashing");
    }

    void untickingFlashShowsTheTimeAtOnce()
    {
        ContainerProducer *panel = openPanel();
        tick();
        ContainerView *preview = panel->ContainerPreview();
        panel->PopupMenuWarningFlashTime()->setListIndex(2);
        // 60 s left is under the 2-minute threshold, so ticking starts the flash.
        preview->Countdown = 60;
        panel->CheckBoxWarningFlash()->setValue(true);
        QVERIFY(preview->TimerFlashing()->isRunning());
        preview->TimerFlashing_Action(preview->TimerFlashing()); // the hidden half
        QVERIFY(!preview->timeVisible);
        // Unticking must stop the timer and bring the time back at once, not at the next timer
        // step.
        panel->CheckBoxWarningFlash()->setValue(false);
        QVERIFY(preview->timeVisible);
        QVERIFY(!preview->TimerFlashing()->isRunning());
    }

    void flashPhaseAfterAnEditDuringTheHiddenHalf_data()
    {
        QTest::addColumn<PreviewEdit>("edit");
        QTest::addColumn<bool>("shown");
        // A flash edit starts the flash again from the time shown.
        QTest::newRow("Flash Time ticked") << PreviewEdit::FlashBox << true;
        QTest::newRow("flash minutes") << PreviewEdit::FlashMinutes << true;
        // Colour edits leave the flash phase alone.
        QTest::newRow("Color Time ticked") << PreviewEdit::ColourBox << false;
        QTest::newRow("colour minutes") << PreviewEdit::ColourMinutes << false;
        QTest::newRow("time colour") << PreviewEdit::TimeColour << false;
        QTest::newRow("background colour") << PreviewEdit::BackgroundColour << false;
        QTest::newRow("message colour") << PreviewEdit::MessageColour << false;
        QTest::newRow("warning colour") << PreviewEdit::WarningColour << false;
    }

    // Unticking stops the flash, and the refresh that follows shows the time
    // whatever the handler did; an edit while a flash runs on the preview
    // (put there directly), and still holds after the edit, is where the
    // handler's own step shows.
    void flashPhaseAfterAnEditDuringTheHiddenHalf()
    {
        QFETCH(PreviewEdit, edit);
        QFETCH(bool, shown);
        ContainerProducer *panel = openPanel();
        tick();
        ContainerView *preview = panel->ContainerPreview();
        // The flash is put on the preview directly, without the box: 60 s left against a 2-minute
        // threshold, Flashing set, and TimeRefresh to start the timer.
        preview->Countdown = 60;
        preview->warningflashingtime = 2;
        preview->Flashing = true;
        preview->TimeRefresh();
        QVERIFY(preview->TimerFlashing()->isRunning());
        hideTime(preview);
        // In the hidden half no ink shows in the time area.
        QCOMPARE(timeInkOf(preview), 0);

        ::edit(panel, edit);
        QVERIFY(preview->TimerFlashing()->isRunning());
        QCOMPARE(preview->timeVisible, shown);
        // Shown is judged twice: by the timeVisible flag and by more than 50 ink pixels actually
        // drawn.
        QCOMPARE(timeInkOf(preview) > 50, shown);
    }

    void applyShowsTheTimeAtOnceDuringTheHiddenHalf_data()
    {
        QTest::addColumn<LiveDisplay>("display");
        QTest::newRow("live mirror") << LiveDisplay::Mirror;
        QTest::newRow("preview") << LiveDisplay::Preview;
        QTest::newRow("Presenter window") << LiveDisplay::Presenter;
    }

    void applyShowsTheTimeAtOnceDuringTheHiddenHalf()
    {
        QFETCH(LiveDisplay, display);
        // The panel belongs to a producer window from the fixture, and its three displays are all
        // live here.
        ContainerProducer *panel = stoppedProducer()->ContainerProducer1();
        tick(); // 10:00:01
        // Ten minutes to go, flashing from thirty: all three displays flash.
        panel->PopupMenuEndMinute()->setListIndex(10);
        panel->CheckBoxWarningFlash()->setValue(true);
        panel->PopupMenuWarningFlashTime()->setListIndex(30);
        // The first Apply starts the flash on the chosen display.
        panel->PushButtonApply()->Push();
        ContainerView *view = displayOf(panel, display);
        QVERIFY(view->TimerFlashing()->isRunning());
        hideTime(view);
        QCOMPARE(bluePixelsOfTime(view), 0);

        // A second Apply during the hidden half must show the time straight away while the flash
        // keeps running.
        panel->PushButtonApply()->Push();
        QVERIFY(view->TimerFlashing()->isRunning()); // the flash goes on from the time shown
        QVERIFY(view->timeVisible);
        QVERIFY(bluePixelsOfTime(view) > 50);
    }

    void eachWarningEditTicksPreview_data()
    {
        QTest::addColumn<PreviewEdit>("change");
        QTest::newRow("Color Time box") << PreviewEdit::ColourBox;
        QTest::newRow("Flash Time box") << PreviewEdit::FlashBox;
        QTest::newRow("flash minutes") << PreviewEdit::FlashMinutes;
        QTest::newRow("colour minutes") << PreviewEdit::ColourMinutes;
    }

    void eachWarningEditTicksPreview()
    {
        QFETCH(PreviewEdit, change);
        ContainerProducer *panel = openPanel();
        tick();
        QVERIFY(!panel->HasUnchecked);
        QVERIFY(!panel->CheckBoxPreview()->Value());
        ContainerView *preview = panel->ContainerPreview();
        // The edit comes first. The switch then checks the field that edit targets, and the
        // default fails if a non-warning edit is added to the data.
        edit(panel, change);
        switch (change) {
        case PreviewEdit::ColourBox:
            QVERIFY(preview->warning);
            break;
        case PreviewEdit::FlashBox:
            QVERIFY(preview->Flashing);
            break;
        case PreviewEdit::FlashMinutes:
            QCOMPARE(preview->warningflashingtime, qint64(3));
            break;
        case PreviewEdit::ColourMinutes:
            QCOMPARE(preview->warningcolortime, qint64(9));
            break;
        default:
            QFAIL("not a warning edit");
        }
        // Each of the four warning edits must tick Preview and swap the preview in, as display
        // edits do.
        QVERIFY(panel->CheckBoxPreview()->Value());
        QVERIFY(previewInPlace(*panel));
    }

    void applyPutsTheControlsOnTheLiveDisplays()
    {
        ContainerProducer *panel = openPanel();
        tick();
        panel->PopupMenu1()->setListIndex(4);  // "Yellow"
        panel->PopupMenu2()->setListIndex(11); // "Maroon"
        panel->PopupMenu3()->setListIndex(2);  // "Black"
        panel->PopupMenuDisplayFormat()->setListIndex(3);
        panel->RadioButtonCountdown(0)->setValue(true);
        panel->TextAreaMessage()->setText(QStringLiteral("Five minutes"));
        // Hours start at "1", so row 10 is "11"; with minute row 30 and row 0 of the AM/PM
        // chooser, the end time is 11:30 AM.
        panel->PopupMenuEndHour()->setListIndex(10); // "11"
        panel->PopupMenuEndMinute()->setListIndex(30);
        panel->PopupMenuEndAMPM()->setListIndex(0);
        panel->CheckBoxWarningFlash()->setValue(true);
        // Row 12 gives 12 minutes of flash, and row 7 below gives 7 minutes of colour warning.
        panel->PopupMenuWarningFlashTime()->setListIndex(12);
        panel->CheckBoxWarningColor()->setValue(true);
        panel->PopupMenuWarningColor()->setListIndex(4); // "Yellow"
        panel->PopupMenuWarningColorTime()->setListIndex(7);
        // The edits have ticked Preview, so Apply also has to untick it.
        QVERIFY(panel->CheckBoxPreview()->Value());

        panel->PushButtonApply()->Push();

        QCOMPARE(panel->ColorTime, QStringLiteral("Yellow"));
        QCOMPARE(panel->ColorBackground, QStringLiteral("Maroon"));
        QCOMPARE(panel->ColorMessage, QStringLiteral("Black"));
        QCOMPARE(panel->format, qint64(3));
        QVERIFY(panel->DisplayingCountdown);
        QVERIFY(!panel->DisplayingTime);
        QCOMPARE(panel->Message, QStringLiteral("Five minutes"));
        // The applied end time is the 11:30 built from the three end-time choosers.
        QCOMPARE(panel->TimeStop->dateTime(), QDateTime(QDate(2026, 12, 12), QTime(11, 30)));
        // After Apply the pending and the applied end time are the same value.
        QCOMPARE(panel->tempTimeStop, panel->TimeStop);
        QVERIFY(panel->Flashing);

        ContainerView *mirror = panel->ContainerView1();
        ContainerView *preview = panel->ContainerPreview();
        ContainerView *presented = WindowPresenter::Instance()->ContainerView1();
        // The mirror and the presenter view take every applied value; the preview is left out, and
        // only its TimeStop is checked.
        for (ContainerView *view : {mirror, presented}) {
            QCOMPARE(view->ColorTime, QStringLiteral("Yellow"));
            QCOMPARE(view->ColorBackground, QStringLiteral("Maroon"));
            QCOMPARE(view->Message, QStringLiteral("Five minutes"));
            QCOMPARE(view->format, qint64(3));
            QCOMPARE(view->TimeStop, panel->TimeStop);
            QVERIFY(view->Flashing);
            QCOMPARE(view->warningflashingtime, qint64(12));
            QVERIFY(view->warning);
            QCOMPARE(view->warningcolor, QStringLiteral("Yellow"));
            QCOMPARE(view->warningcolortime, qint64(7));
            QVERIFY(view->timeVisible);
        }
        QCOMPARE(preview->TimeStop, panel->TimeStop);
        // The last tick was at 10:00:01.
        QCOMPARE(mirror->Countdown, qint64(5399));
        QCOMPARE(mirror->CountdownText, QStringLiteral("1:29:59"));
        // After Apply, setting is clear, Preview is unticked without counting as an operator
        // untick, and the mirror is back in place.
        QVERIFY(!panel->setting);
        QVERIFY(!panel->CheckBoxPreview()->Value());
        QVERIFY(!panel->HasUnchecked);
        QVERIFY(mirrorInPlace(*panel));

        // Apply again: the same state.
        panel->UpdateSettings();
        QCOMPARE(mirror->warningcolortime, qint64(7));
        QCOMPARE(mirror->ColorTime, QStringLiteral("Yellow"));
        QVERIFY(!panel->CheckBoxPreview()->Value());
        QVERIFY(mirrorInPlace(*panel));
        // The next edit ticks Preview again.
        panel->PopupMenu1()->setListIndex(0);
        QVERIFY(panel->CheckBoxPreview()->Value());
        QVERIFY(previewInPlace(*panel));
    }

    void applyRearmsTheAutoCheck_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("userUnticked");
        // These are three states before Apply: ticked, never ticked, and ticked then unticked by
        // hand.
        QTest::newRow("Preview ticked") << true << false;
        QTest::newRow("Preview never ticked") << false << false;
        QTest::newRow("Preview unticked by the user") << false << true;
    }

    void applyRearmsTheAutoCheck()
    {
        QFETCH(bool, ticked);
        QFETCH(bool, userUnticked);
        ContainerProducer *panel = openPanel();
        tick();
        // Ticking and then unticking through setValue is the operator untick that sets
        // HasUnchecked.
        if (ticked || userUnticked)
            panel->CheckBoxPreview()->setValue(true);
        if (userUnticked)
            panel->CheckBoxPreview()->setValue(false);
        QCOMPARE(panel->HasUnchecked, userUnticked);
        // From each of the three states, Apply ends with the box unticked and HasUnchecked
        // cleared, so the next edit ticks Preview.
        panel->UpdateSettings();
        QVERIFY(mirrorInPlace(*panel));
        QVERIFY(!panel->CheckBoxPreview()->Value());
        QVERIFY(!panel->HasUnchecked);
        panel->TextAreaMessage()->setText(QStringLiteral("edit"));
        QVERIFY(panel->CheckBoxPreview()->Value());
        QVERIFY(previewInPlace(*panel));
    }

    void untickedWarningBoxesKeepTheMirrorsThresholds()
    {
        ContainerProducer *panel = openPanel();
        tick();
        // Ticking both boxes with the choosers on their opening rows and applying gives the mirror
        // 4, 4 and "Red".
        panel->CheckBoxWarningColor()->setValue(true);
        panel->CheckBoxWarningFlash()->setValue(true);
        panel->UpdateSettings();
        ContainerView *mirror = panel->ContainerView1();
        QCOMPARE(mirror->warningcolortime, qint64(4));
        QCOMPARE(mirror->warningflashingtime, qint64(4));
        QCOMPARE(mirror->warningcolor, QStringLiteral("Red"));

        // With both boxes unticked, Apply switches warning and flash off but keeps the mirror's
        // thresholds and colour, although the choosers moved to 9, 9 and row 1.
        panel->CheckBoxWarningColor()->setValue(false);
        panel->CheckBoxWarningFlash()->setValue(false);
        panel->PopupMenuWarningColorTime()->setListIndex(9);
        panel->PopupMenuWarningFlashTime()->setListIndex(9);
        panel->PopupMenuWarningColor()->setListIndex(1);
        panel->UpdateSettings();
        QVERIFY(!mirror->warning);
        QVERIFY(!mirror->Flashing);
        QVERIFY(!mirror->TimerFlashing()->isRunning());
        QCOMPARE(mirror->warningcolortime, qint64(4));
        QCOMPARE(mirror->warningflashingtime, qint64(4));
        QCOMPARE(mirror->warningcolor, QStringLiteral("Red"));
        QVERIFY(!WindowPresenter::Instance()->ContainerView1()->Flashing);
    }

    void afterApplyAnEndTimePickIsPendingOnly()
    {
        ContainerProducer *panel = openPanel();
        tick();
        panel->UpdateSettings();
        const DatePtr applied = panel->TimeStop;
        // The next minute row, wrapping 59 to 0, is always a different row.
        panel->PopupMenuEndMinute()->setListIndex((panel->PopupMenuEndMinute()->ListIndex() + 1) % 60);
        // The pick makes a new pending end time, while the applied one stays on the panel, the
        // mirror and the presenter; only the preview takes the pending one.
        QVERIFY(panel->tempTimeStop != applied);
        QCOMPARE(panel->TimeStop, applied);
        QCOMPARE(panel->ContainerView1()->TimeStop, applied);
        QCOMPARE(WindowPresenter::Instance()->ContainerView1()->TimeStop, applied);
        QCOMPARE(panel->ContainerPreview()->TimeStop, panel->tempTimeStop);
    }

    void applyStopsWhenNoEndTimeCanBeMade()
    {
        ContainerProducer *panel = openPanel();
        tick();
        const DatePtr before = panel->TimeStop;
        // An index of -1 leaves the end hour with no row, so no end time can be built.
        panel->PopupMenuEndHour()->setListIndex(-1);
        panel->PopupMenu1()->setListIndex(3);
        TestSupport::clearMessages();
        panel->PushButtonApply()->Push();
        // Apply reports exactly one message.
        QCOMPARE(TestSupport::takeMessages().size(), 1);
        QCOMPARE(panel->ColorTime, QStringLiteral("Red")); // steps before the end time ran
        QCOMPARE(panel->TimeStop, before);
        // setting stays true and Preview stays ticked, because Apply stopped before the steps that
        // clear them; the next tick clears setting.
        QVERIFY(panel->setting);
        QVERIFY(panel->CheckBoxPreview()->Value()); // Preview was not switched off
        tick();
        QVERIFY(!panel->setting);
    }

    void applyWritesNothingToTheStore()
    {
        ContainerProducer *panel = openPanel();
        tick();
        panel->UpdateSettings();
        // After Apply the store still has no colortime key: only Save writes to it.
        QVERIFY(!panel->Preferences->hasKey(QStringLiteral("colortime")));
    }

    void firstStartRestoresNothing()
    {
        // With an empty store the choosers stay on their design rows.
        ContainerProducer *panel = openPanel();
        QCOMPARE(panel->PopupMenu1()->Text(), QStringLiteral("Blue"));
        QCOMPARE(panel->PopupMenu2()->Text(), QStringLiteral("Black"));
        QCOMPARE(panel->PopupMenu3()->Text(), QStringLiteral("White"));
        QCOMPARE(panel->PopupMenuWarningColor()->Text(), QStringLiteral("Red"));
        QCOMPARE(panel->PopupMenuDisplayFormat()->Text(), QStringLiteral("12:00"));
        QVERIFY(panel->RadioButtonCountdown(1)->Value());
        QVERIFY(!panel->CheckBoxWarningColor()->Value());
        QCOMPARE(panel->TextAreaMessage()->Text(), QStringLiteral("Your Message Goes Here"));
        // The panel keeps its constructed time colour rather than the chooser's "Blue", while its
        // background, empty at construction, now holds the value opening gave it.
        QCOMPARE(panel->ColorTime, QStringLiteral("&cffffff"));
        QCOMPARE(panel->ColorBackground, QStringLiteral("&h00000000"));
        QVERIFY(panel->Preferences);
        // A first start raises no message.
        QVERIFY(TestSupport::messages().isEmpty());
        // The preview is still set up.
        QVERIFY(panel->ContainerPreview()->preview);
        QVERIFY(mirrorInPlace(*panel));
    }

    void restoresStoredSettings()
    {
        {
            // The store goes out of scope at the end of this block, before the panel opens and
            // reads what was written here.
            classPreferences store(identifier);
            store.setStringValue(QStringLiteral("colorbackground"), QStringLiteral("Maroon"));
            // This text matches no row of the message colour chooser.
            store.setStringValue(QStringLiteral("colormessage"), QStringLiteral("&h00000000"));
            // The name is in lower case, to show how rows are matched.
            store.setStringValue(QStringLiteral("colortime"), QStringLiteral("aqua"));
            store.setBooleanValue(QStringLiteral("displayingcountdown"), true);
            store.setBooleanValue(QStringLiteral("displayingtime"), true);
            store.setIntegerValue(QStringLiteral("format"), 2);
            store.setStringValue(QStringLiteral("message"), QStringLiteral("It's time"));
            store.setBooleanValue(QStringLiteral("warningflash"), true);
            store.setIntegerValue(QStringLiteral("warningflashtime"), 12);
            store.setBooleanValue(QStringLiteral("warningcolor"), true);
            store.setStringValue(QStringLiteral("warningcolorcolor"), QStringLiteral("Purple"));
            // 31 lies outside the rows "0" to "30".
            store.setIntegerValue(QStringLiteral("warningcolortime"), 31);
        }
        ContainerProducer *panel = openPanel();
        ContainerView *mirror = panel->ContainerView1();
        ContainerView *preview = panel->ContainerPreview();

        // "Maroon" is row 11 of PopupMenu2.
        QCOMPARE(panel->PopupMenu2()->ListIndex(), 11);
        QCOMPARE(panel->ColorBackground, QStringLiteral("Maroon"));
        QCOMPARE(mirror->ColorBackground, QStringLiteral("Maroon"));
        // A text that is no row leaves the chooser on its first row.
        QCOMPARE(panel->PopupMenu3()->ListIndex(), 0);
        QCOMPARE(panel->ColorMessage, QStringLiteral("&h00000000"));
        QCOMPARE(mirror->ColorMessage, QStringLiteral("&h00000000"));
        // Rows are found with the program's one text equality.
        QCOMPARE(panel->PopupMenu1()->Text(), QStringLiteral("Aqua"));
        // The panel keeps the stored text as it was, "aqua", while the chooser shows its own row
        // "Aqua".
        QCOMPARE(panel->ColorTime, QStringLiteral("aqua"));
        // Both stored true: countdown first, then the clock wins.
        QVERIFY(!panel->RadioButtonCountdown(0)->Value());
        QVERIFY(panel->RadioButtonCountdown(1)->Value());
        // Both flags stay true on the panel and the mirror, although only the clock radio is
        // chosen.
        QVERIFY(panel->DisplayingCountdown && panel->DisplayingTime);
        QVERIFY(mirror->DisplayingCountdown && mirror->DisplayingTime);
        QCOMPARE(panel->PopupMenuDisplayFormat()->ListIndex(), 2);
        QCOMPARE(panel->format, qint64(2));
        QCOMPARE(mirror->format, qint64(2));
        QCOMPARE(panel->TextAreaMessage()->Text(), QStringLiteral("It's time"));
        QCOMPARE(mirror->Message, QStringLiteral("It's time"));
        QVERIFY(panel->CheckBoxWarningFlash()->Value());
        QVERIFY(mirror->Flashing);
        // The stored flash flag reaches the box and the mirror but not the panel's own Flashing.
        QVERIFY(!panel->Flashing);
        // Row 12 is 12 minutes.
        QCOMPARE(panel->PopupMenuWarningFlashTime()->ListIndex(), 12);
        QCOMPARE(mirror->warningflashingtime, qint64(12));
        QCOMPARE(preview->warningflashingtime, qint64(12));
        QVERIFY(panel->CheckBoxWarningColor()->Value());
        QVERIFY(mirror->warning);
        QCOMPARE(panel->PopupMenuWarningColor()->Text(), QStringLiteral("Purple"));
        QCOMPARE(mirror->warningcolor, QStringLiteral("Purple"));
        // 31 minutes is no row: the chooser keeps "4", and so does the mirror.
        QCOMPARE(panel->PopupMenuWarningColorTime()->ListIndex(), 4);
        QCOMPARE(mirror->warningcolortime, qint64(4));

        // The opening ran the option handlers without ticking Preview, and the
        // preview took the restored display state.
        QVERIFY(!panel->CheckBoxPreview()->Value());
        QVERIFY(mirrorInPlace(*panel));
        QCOMPARE(preview->ColorBackground, QStringLiteral("Maroon"));
        QCOMPARE(preview->Message, QStringLiteral("It's time"));
        // The format chooser's own handler does nothing while the panel opens:
        // only the set-up gives the preview the restored format.
        QCOMPARE(preview->format, qint64(2));
        QCOMPARE(preview->warningcolor, QStringLiteral("Purple"));
    }

    void saveStoresAppliedSettingsAndTheWarningControls()
    {
        ContainerProducer *panel = openPanel();
        tick();
        // These edits are only pending. Save must store the applied display values but the current
        // state of the warning controls.
        panel->PopupMenu1()->setListIndex(3); // "Red", pending
        panel->PopupMenuDisplayFormat()->setListIndex(2);
        panel->TextAreaMessage()->setText(QStringLiteral("Pending message"));
        panel->CheckBoxWarningFlash()->setValue(true);
        panel->PopupMenuWarningFlashTime()->setListIndex(12);
        panel->PushButtonSave()->Push();
        // A successful Save raises no message.
        QCOMPARE(TestSupport::messages(), QStringList());

        // The twelve keys, in their order, as rows of the file.
        const SqlFile::Rows keys = SqlFile::run(panel->Preferences->fileName(),
                                                {QStringLiteral("SELECT key FROM tblPreferences ORDER BY id")});
        QCOMPARE(keys, (SqlFile::Rows{{"COLORBACKGROUND"},
                                      {"COLORMESSAGE"},
                                      {"COLORTIME"},
                                      {"DISPLAYINGCOUNTDOWN"},
                                      {"DISPLAYINGTIME"},
                                      {"FORMAT"},
                                      {"MESSAGE"},
                                      {"WARNINGFLASH"},
                                      {"WARNINGFLASHTIME"},
                                      {"WARNINGCOLOR"},
                                      {"WARNINGCOLORCOLOR"},
                                      {"WARNINGCOLORTIME"}}));

        classPreferences store(identifier);
        // The pending "Red" was not stored; the stored time colour matches the panel's ColorTime,
        // which the edit did not change.
        QCOMPARE(store.getStringValue(QStringLiteral("colortime"), QString()), QStringLiteral("&cffffff"));
        QCOMPARE(store.getStringValue(QStringLiteral("colorbackground"), QString()), QStringLiteral("&h00000000"));
        QVERIFY(store.getBooleanValue(QStringLiteral("displayingcountdown"), false));
        QVERIFY(store.getBooleanValue(QStringLiteral("displayingtime"), false));
        // The warning controls are stored as they stand, applied or not: flash on at 12 minutes,
        // colour warning off at 4 minutes with "Red".
        QVERIFY(store.getBooleanValue(QStringLiteral("warningflash"), false));
        QCOMPARE(store.getIntegerValue(QStringLiteral("warningflashtime"), 0), qint64(12));
        QCOMPARE(store.getIntegerValue(QStringLiteral("warningcolortime"), 0), qint64(4));
        QVERIFY(!store.getBooleanValue(QStringLiteral("warningcolor"), true));
        QCOMPARE(store.getStringValue(QStringLiteral("warningcolorcolor"), QString()), QStringLiteral("Red"));
        QCOMPARE(store.getStringValue(QStringLiteral("message"), QString()), QStringLiteral("Your Message Goes Here"));
        // Format and message are stored at their applied values, 0 and the design text, not the
        // pending 2 and "Pending message".
        QCOMPARE(store.getIntegerValue(QStringLiteral("format"), -1), qint64(0));
        // Save applies nothing.
        QCOMPARE(panel->ColorTime, QStringLiteral("&cffffff"));
        // Nothing Save does reaches the panel or the mirror.
        QVERIFY(!panel->ContainerView1()->Flashing);
    }

    void savedSettingsComeBackAtTheNextStart()
    {
        {
            // The inner block is the first run: its edits are applied and then saved, so the store
            // holds applied values.
            ContainerProducer *panel = openPanel();
            tick();
            panel->PopupMenu1()->setListIndex(5); // "White"
            panel->PopupMenu2()->setListIndex(6); // "Olive"
            panel->PopupMenu3()->setListIndex(4); // "Yellow"
            panel->PopupMenuDisplayFormat()->setListIndex(1);
            panel->RadioButtonCountdown(0)->setValue(true);
            panel->TextAreaMessage()->setText(QStringLiteral("Wrap up"));
            panel->CheckBoxWarningColor()->setValue(true);
            panel->PopupMenuWarningColor()->setListIndex(10); // "Fuschia"
            panel->PopupMenuWarningColorTime()->setListIndex(5);
            panel->PushButtonApply()->Push();
            panel->PushButtonSave()->Push();
            // The windows are closed before the second open reads the store.
            closeWindows();
        }
        ContainerProducer *panel = openPanel();
        tick();
        QCOMPARE(panel->PopupMenu1()->Text(), QStringLiteral("White"));
        QCOMPARE(panel->PopupMenu2()->Text(), QStringLiteral("Olive"));
        QCOMPARE(panel->PopupMenu3()->Text(), QStringLiteral("Yellow"));
        QCOMPARE(panel->PopupMenuDisplayFormat()->ListIndex(), 1);
        QVERIFY(panel->RadioButtonCountdown(0)->Value());
        QVERIFY(!panel->RadioButtonCountdown(1)->Value());
        QCOMPARE(panel->TextAreaMessage()->Text(), QStringLiteral("Wrap up"));
        QVERIFY(panel->CheckBoxWarningColor()->Value());
        QCOMPARE(panel->PopupMenuWarningColor()->Text(), QStringLiteral("Fuschia"));
        // The text "5" shows that the stored 5 minutes found its row.
        QCOMPARE(panel->PopupMenuWarningColorTime()->Text(), QStringLiteral("5"));
        ContainerView *presented = WindowPresenter::Instance()->ContainerView1();
        // The mirror and the presenter both start from the stored values, without an Apply in this
        // run.
        for (ContainerView *view : {panel->ContainerView1(), presented}) {
            QCOMPARE(view->ColorTime, QStringLiteral("White"));
            QCOMPARE(view->ColorBackground, QStringLiteral("Olive"));
            QCOMPARE(view->ColorMessage, QStringLiteral("Yellow"));
            QCOMPARE(view->format, qint64(1));
            QVERIFY(view->DisplayingCountdown);
            QVERIFY(!view->DisplayingTime);
            QCOMPARE(view->Message, QStringLiteral("Wrap up"));
            QVERIFY(view->warning);
            QCOMPARE(view->warningcolor, QStringLiteral("Fuschia"));
            QCOMPARE(view->warningcolortime, qint64(5));
        }
    }
};

// QTEST_MAIN supplies main() and runs the slots in declaration order.
QTEST_MAIN(TestProducerSettings)
#include "tst_producersettings.moc"
