/*
 * Builds ContainerProducer panels and checks them before and after opening: the field defaults,
 * each of the 36 controls' class, rect, tab index, content and resize behaviour, the focus chain,
 * and the choosers' rows once opened. The later slots move the Preview check box between two
 * states, mirror in place or preview in place, through edits, TimeRefresh and clicks, and read the
 * placement with the fixture's mirrorInPlace and previewInPlace. Edits are expected to write only
 * ContainerPreview, never ContainerView1 or the panel's own fields. The local content helper turns
 * any control into a string, so the layout table can hold expected contents as text.
 */
#include "display/ContainerView.h"
#include "support/panelfixture.h"
#include "support/producertestcase.h"

#include <QtTest>

using namespace PanelFixture;

namespace {

// What a control shows: a caption, a text, or its rows with the selected
// one in brackets.
QString content(ControlBase *control)
{
    // The casts are tried in order and the first matching class decides the string; a control
    // matching none of them falls through to the empty result.
    if (auto *label = dynamic_cast<Label *>(control)) {
        QString text = label->Text();
        // Flags are appended as suffixes in a fixed order, so a centred bold label "Time" would
        // read "Time (centred) (bold)".
        if (label->alignment() & Qt::AlignHCenter)
            text += QStringLiteral(" (centred)");
        if (label->Bold())
            text += QStringLiteral(" (bold)");
        return text;
    }
    if (auto *button = dynamic_cast<PushButton *>(control))
        return button->Caption();
    if (auto *box = dynamic_cast<CheckBox *>(control))
        return box->Caption() + (box->Value() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    if (auto *radio = dynamic_cast<RadioButton *>(control))
        return radio->Caption() + (radio->Value() ? QStringLiteral(" (o)") : QStringLiteral(" ( )"));
    if (auto *area = dynamic_cast<TextArea *>(control))
        return area->Text();
    if (auto *menu = dynamic_cast<PopupMenu *>(control)) {
        QStringList rows;
        // Brackets go round the row at ListIndex. Rows "Blue" and "Gray" with index 0 give
        // "[Blue]|Gray", and an index of -1 brackets nothing. A chooser with no rows gives "", as
        // the table expects for the end-time choosers before opening.
        for (int i = 0; i < menu->ListCount(); ++i)
            rows << (i == menu->ListIndex() ? QLatin1Char('[') + menu->List(i) + QLatin1Char(']') : menu->List(i));
        return rows.join(QLatin1Char('|'));
    }
    // Displays and any other class give an empty string, matching the "" content of both
    // ContainerView rows.
    return QString();
}

// Every row of the four colour choosers must be one of these 13 names; "Green" is in this list but
// in no chooser's rows.
const QStringList colourNames{"Gray", "White",  "Black",   "Red",   "Yellow", "Green", "Lime",
                              "Blue", "Purple", "Fuschia", "Olive", "Aqua",   "Maroon"};

} // namespace

// Each slot builds its own panel, directly or through the fixture, so no slot depends on state
// another one left behind.
class TestProducerPanel : public ProducerTestCase
{
    Q_OBJECT
private slots:
    void newPanelHoldsDefaults();
    void constructionRunsNoHandler();
    void controlsHaveTheirDesign_data();
    void controlsHaveTheirDesign();
    void tabOrderFollowsTabIndex();
    void displaysShareOnePlaceUntilOpen();

    void choosersHoldTheirRowsAfterOpen_data();
    void choosersHoldTheirRowsAfterOpen();
    void previewIsSetUpAtOpen();

    void previewSwitchThroughItsStates();
    void everyPendingEditTicksPreviewOnce_data();
    void everyPendingEditTicksPreviewOnce();
    void displayEditsWriteOnlyThePreview();
    void parkedAtExactlyTheLimitDoesNotMove();
};

// The panel is only constructed, not opened, so these are the values before any set-up runs; 800 ×
// 520 is the size the layout table's grown rects are measured from.
void TestProducerPanel::newPanelHoldsDefaults()
{
    ContainerProducer panel;
    QCOMPARE(panel.Message, QStringLiteral("Your Message Goes Here"));
    QCOMPARE(panel.ColorBackground, QString());
    QCOMPARE(panel.ColorTime, QStringLiteral("&cffffff"));
    QCOMPARE(panel.ColorMessage, QStringLiteral("&cffffff"));
    QCOMPARE(panel.Countdown, qint64(0));
    QVERIFY(panel.DisplayingCountdown);
    QVERIFY(panel.DisplayingMessage);
    QVERIFY(!panel.DisplayingTime);
    QVERIFY(!panel.TimeCurrent && !panel.TimeStart && !panel.TimeStop && !panel.tempTimeStop);
    QVERIFY(panel.CountdownText.isEmpty() && panel.CountdownText1.isEmpty());
    // setting starts true; the preview-switch tests expect edits made before TimeRefresh not to
    // tick Preview.
    QVERIFY(panel.setting);
    QVERIFY(!panel.Flashing);
    QCOMPARE(panel.format, qint64(0));
    QCOMPARE(panel.tempformat, qint64(0));
    QVERIFY(!panel.Preferences);
    QVERIFY(!panel.HasUnchecked);
    QCOMPARE(panel.size(), QSize(800, 520));
}

void TestProducerPanel::constructionRunsNoHandler()
{
    ContainerProducer panel;
    // Had a design value reached a bound handler, the preview would hold
    // the chooser's colour name, the radio pair's choice, or would have been
    // swapped in.
    const ContainerView *preview = panel.ContainerPreview();
    // These are the preview's own construction values. Its time colour is not "Blue" although
    // PopupMenu1 already shows "[Blue]", which is how the test sees that no chooser handler ran.
    QCOMPARE(preview->ColorTime, QStringLiteral("&c000000"));
    QCOMPARE(preview->ColorBackground, QStringLiteral("&h00000000"));
    QCOMPARE(preview->ColorMessage, QStringLiteral("&cffffff"));
    QCOMPARE(preview->warningcolor, QString());
    QVERIFY(preview->DisplayingCountdown);
    QVERIFY(preview->DisplayingTime);
    QCOMPARE(preview->warningflashingtime, qint64(0));
    QCOMPARE(preview->warningcolortime, qint64(0));
    // HasUnchecked false and TimeStop null show that neither the Preview box nor an end-time
    // chooser handler ran.
    QVERIFY(!panel.HasUnchecked);
    QVERIFY(panel.TimeStop == nullptr);
}

// Every control of the layout, in creation order: class, place and size,
// tab index, design content, and where its locks take it when the panel
// grows by 100 × 80.
void TestProducerPanel::controlsHaveTheirDesign_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("tabIndex");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QRect>("grown");

    // order is counted by the lambda, so the rows below must stay in the panel's creation order
    // for all().at(order) to match.
    int order = 0;
    // The tag is the bare name, or name(index) for a control array member such as
    // RadioButtonCountdown(1), so every row tag is unique.
    auto row = [&order](const char *name, int index, const char *cls, QRect rect, int tab, const QString &text,
                        QRect grown) {
        const QString tag = index < 0 ? QString::fromLatin1(name) : QStringLiteral("%1(%2)").arg(name).arg(index);
        QTest::newRow(qPrintable(tag)) << order++ << QString::fromLatin1(name) << index << QString::fromLatin1(cls)
                                       << rect << tab << text << grown;
    };
    // The grown rects show each control's locks. Apply and Save move right and down by 100 × 80
    // (698, 480 becomes 798, 560). The message area and its label move down 80 and widen by 100,
    // both displays grow by 100 × 80, and the left-hand controls keep their rect.
    row("PushButtonApply", -1, "PushButton", {698, 480, 80, 20}, 6, "Apply", {798, 560, 80, 20});
    row("TextAreaMessage", -1, "TextArea", {308, 402, 470, 66}, 9, "Your Message Goes Here", {308, 482, 570, 66});
    row("ContainerView1", -1, "ContainerView", {308, 20, 472, 345}, 0, "", {308, 20, 572, 425});
    row("LabelDisplaying", -1, "Label", {0, 133, 100, 20}, 26, "Display: (centred)", {0, 133, 100, 20});
    row("PopupMenu1", -1, "PopupMenu", {112, 259, 80, 20}, 27, "[Blue]", {112, 259, 80, 20});
    row("LabelTextColor", -1, "Label", {40, 259, 60, 20}, 28, "Color: (centred)", {40, 259, 60, 20});
    row("LabelTextColor1", -1, "Label", {208, 259, 72, 20}, 29, "Time", {208, 259, 72, 20});
    row("PopupMenu2", -1, "PopupMenu", {112, 291, 80, 20}, 30, "[Black]", {112, 291, 80, 20});
    row("LabelBackgroundColor", -1, "Label", {208, 291, 78, 20}, 31, "Background", {208, 291, 78, 20});
    row("LabelMessage", -1, "Label", {308, 370, 130, 20}, 32, "Message:", {308, 450, 230, 20});
    // Index 1 is created before index 0 and starts chosen, so the clock is the opening display
    // mode.
    row("RadioButtonCountdown", 1, "RadioButton", {112, 133, 100, 20}, 36, "Current Time (o)", {112, 133, 100, 20});
    row("RadioButtonCountdown", 0, "RadioButton", {112, 165, 100, 20}, 37, "Countdown ( )", {112, 165, 100, 20});
    row("LabelMessageColor", -1, "Label", {208, 323, 78, 20}, 38, "Message", {208, 323, 78, 20});
    row("PopupMenu3", -1, "PopupMenu", {112, 323, 80, 20}, 39, "[White]", {112, 323, 80, 20});
    row("PopupMenuWarningColor", -1, "PopupMenu", {146, 369, 80, 20}, 40, "[Red]", {146, 369, 80, 20});
    row("CheckBoxWarningColor", -1, "CheckBox", {56, 369, 91, 20}, 42, "Color Time [ ]", {56, 369, 91, 20});
    row("CheckBoxWarningFlash", -1, "CheckBox", {56, 447, 114, 20}, 43, "Flash Time [ ]", {56, 447, 114, 20});
    row("Label3", -1, "Label", {172, 401, 100, 20}, 44, "Minutes Remain", {172, 401, 100, 20});
    row("PopupMenuWarningFlashTime", -1, "PopupMenu", {118, 478, 47, 20}, 45, "[0]", {118, 478, 47, 20});
    row("Label4", -1, "Label", {172, 479, 126, 20}, 46, "Minutes Remain", {172, 479, 126, 20});
    row("PopupMenuDisplayFormat", -1, "PopupMenu", {112, 209, 114, 20}, 47, "[12:00]", {112, 209, 114, 20});
    row("LabelDisplaying1", -1, "Label", {0, 210, 100, 20}, 48, "Format: (centred)", {0, 210, 100, 20});
    row("PopupMenuWarningColorTime", -1, "PopupMenu", {118, 402, 47, 20}, 49, "[0]", {118, 402, 47, 20});
    row("Label5", -1, "Label", {77, 401, 57, 20}, 50, "When", {77, 401, 57, 20});
    row("Label6", -1, "Label", {77, 479, 57, 20}, 51, "When", {77, 479, 57, 20});
    row("PushButtonSave", -1, "PushButton", {602, 480, 80, 20}, 52, "Save", {702, 560, 80, 20});
    row("LabelCurrentTime", -1, "Label", {0, 21, 100, 20}, 53, "Current Time: (centred)", {0, 21, 100, 20});
    row("LabelCurrentTime1", -1, "Label", {112, 20, 100, 20}, 54, "00:00:00 (bold)", {112, 20, 100, 20});
    row("LabelTimeRemaining", -1, "Label", {0, 85, 100, 20}, 55, "Countdown: (centred)", {0, 85, 100, 20});
    row("LabelTimeRemaining1", -1, "Label", {112, 85, 136, 20}, 56, "00:00:00 (bold)", {112, 85, 136, 20});
    row("LabelEndTime", -1, "Label", {0, 53, 100, 20}, 57, "End: (centred)", {0, 53, 100, 20});
    // The three end-time choosers hold no rows until the panel opens.
    row("PopupMenuEndHour", -1, "PopupMenu", {112, 53, 50, 20}, 58, "", {112, 53, 50, 20});
    row("PopupMenuEndMinute", -1, "PopupMenu", {166, 53, 50, 20}, 59, "", {166, 53, 50, 20});
    row("PopupMenuEndAMPM", -1, "PopupMenu", {220, 53, 50, 20}, 60, "", {220, 53, 50, 20});
    row("CheckBoxPreview", -1, "CheckBox", {308, 480, 100, 20}, 61, "Preview [ ]", {308, 560, 100, 20});
    // The preview is created last, on exactly the mirror's rect.
    row("ContainerPreview", -1, "ContainerView", {308, 20, 472, 345}, 62, "", {308, 20, 572, 425});
}

void TestProducerPanel::controlsHaveTheirDesign()
{
    QFETCH(int, order);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, className);
    QFETCH(QRect, rect);
    QFETCH(int, tabIndex);
    QFETCH(QString, content);
    QFETCH(QRect, grown);

    ContainerProducer panel;
    const auto &all = panel.controls().all();
    // 36 is the number of rows in the data table; a new control needs its own row here, at its
    // creation position.
    QCOMPARE(int(all.size()), 36);
    // An index of -1 finds a control that is not part of an array.
    ControlBase *control = panel.controls().find(name, index);
    QVERIFY(control);
    QCOMPARE(all.at(size_t(order)), control);
    // The class name comes from the Qt meta-object, so it is the most-derived class that declares
    // Q_OBJECT.
    QCOMPARE(QString::fromLatin1(control->object()->metaObject()->className()), className);
    QCOMPARE(control->widget()->geometry(), rect);
    QCOMPARE(control->TabIndex, tabIndex);
    // The :: prefix reaches the helper, because the QFETCH local named content hides it inside
    // this function.
    QCOMPARE(::content(control), content);

    // A hidden panel defers its resize; a shown one lays out at once.
    panel.show();
    // 900 × 600 is the design size plus 100 × 80, the growth the grown column assumes.
    panel.resize(900, 600);
    QCOMPARE(control->widget()->geometry(), grown);
}

void TestProducerPanel::tabOrderFollowsTabIndex()
{
    ContainerProducer panel;
    QStringList order;
    // Apply has tab index 6, the lowest among the tab-focusable controls, so the walk starts at
    // the head of the expected order.
    QWidget *w = panel.PushButtonApply();
    // The focus chain is circular, so the walk ends after 18 controls are collected or after 500
    // steps, whichever comes first, instead of looping forever.
    for (int guard = 0; guard < 500 && order.size() < 18; ++guard, w = w->nextInFocusChain()) {
        // Labels and the displays drop out here because they are not tab-focusable, and widgets
        // that are not direct children of the panel are skipped too.
        if (w->parentWidget() != &panel || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        const auto *c = dynamic_cast<ControlBase *>(w);
        // An Index below zero marks a control outside an array, which is listed by its object name
        // alone.
        order << (c->Index < 0 ? w->objectName() : QStringLiteral("%1(%2)").arg(w->objectName()).arg(c->Index));
    }
    // The expected order is ascending tab index: 6, 9, 27, 30, 36, 37, 39, 40, 42, 43, 45, 47, 49,
    // 52, 58, 59, 60, 61.
    const QStringList expected{"PushButtonApply",
                               "TextAreaMessage",
                               "PopupMenu1",
                               "PopupMenu2",
                               "RadioButtonCountdown(1)",
                               "RadioButtonCountdown(0)",
                               "PopupMenu3",
                               "PopupMenuWarningColor",
                               "CheckBoxWarningColor",
                               "CheckBoxWarningFlash",
                               "PopupMenuWarningFlashTime",
                               "PopupMenuDisplayFormat",
                               "PopupMenuWarningColorTime",
                               "PushButtonSave",
                               "PopupMenuEndHour",
                               "PopupMenuEndMinute",
                               "PopupMenuEndAMPM",
                               "CheckBoxPreview"};
    QCOMPARE(order, expected);
}

void TestProducerPanel::displaysShareOnePlaceUntilOpen()
{
    ContainerProducer panel;
    ContainerView *mirror = panel.ContainerView1();
    ContainerView *preview = panel.ContainerPreview();
    QVERIFY(mirror != preview);
    // Before opening, both displays share one rect; opening later moves one of them out of view.
    QCOMPARE(mirror->geometry(), preview->geometry());
    // The mirror fills its background with a light grey palette colour, and both displays fill
    // their own background.
    QCOMPARE(mirror->palette().color(QPalette::Window), QColor(0xD5, 0xD5, 0xD5));
    QVERIFY(mirror->autoFillBackground() && preview->autoFillBackground());
    // Neither display is flagged as the preview until opening sets up ContainerPreview.
    QVERIFY(!mirror->preview && !preview->preview);
    // The accessor hands back the same view on each call.
    QCOMPARE(panel.ContainerView1(), mirror);
}

void TestProducerPanel::choosersHoldTheirRowsAfterOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("colours");
    // Each colour chooser puts its design row first, and the row order differs per chooser, so one
    // index can pick different colours. Index 3 is "Red" here and in PopupMenu3, but index 5 is
    // "White" here and "Blue" in PopupMenu2.
    QTest::newRow("time colour") << "PopupMenu1" << QStringList{"Blue",  "Gray",   "Black", "Red",  "Yellow",  "White",
                                                                "Olive", "Purple", "Lime",  "Aqua", "Fuschia", "Maroon"}
                                 << true;
    QTest::newRow("background colour") << "PopupMenu2"
                                       << QStringList{"Black", "Gray",   "White", "Red",  "Yellow",  "Blue",
                                                      "Olive", "Purple", "Lime",  "Aqua", "Fuschia", "Maroon"}
                                       << true;
    QTest::newRow("message colour") << "PopupMenu3"
                                    << QStringList{"White", "Gray",   "Black", "Red",  "Yellow",  "Blue",
                                                   "Olive", "Purple", "Lime",  "Aqua", "Fuschia", "Maroon"}
                                    << true;
    QTest::newRow("warning colour") << "PopupMenuWarningColor"
                                    << QStringList{"Red",   "Gray",   "Black", "White", "Yellow",  "Blue",
                                                   "Olive", "Purple", "Lime",  "Aqua",  "Fuschia", "Maroon"}
                                    << true;
    QTest::newRow("format") << "PopupMenuDisplayFormat"
                            << QStringList{"12:00", "12 Min/12:00 PM", "12 Minutes/12:00 PM", "12:00:00"} << false;
    QStringList hours;
    // Hours run from "1" to "12", so the row index is the hour minus one.
    for (int h = 1; h <= 12; ++h)
        hours << QString::number(h);
    QTest::newRow("end hour") << "PopupMenuEndHour" << hours << false;
    QStringList minutes;
    // Minutes are zero-padded to two digits, so 5 becomes "05" and the rows run from "00" to "59".
    for (int m = 0; m < 60; ++m)
        minutes << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    QTest::newRow("end minute") << "PopupMenuEndMinute" << minutes << false;
    QTest::newRow("end half of the day") << "PopupMenuEndAMPM" << QStringList{"AM", "PM"} << false;
}

void TestProducerPanel::choosersHoldTheirRowsAfterOpen()
{
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    QFETCH(bool, colours);
    // openedPanel returns a panel after its opening set-up, which is what fills these rows.
    auto panel = openedPanel();
    auto *menu = panel->controls().control<PopupMenu>(name);
    QStringList actual;
    for (int i = 0; i < menu->ListCount(); ++i)
        actual << menu->List(i);
    QCOMPARE(actual, rows);
    // Every colour row is a name the display knows.
    for (const QString &row : rows)
        QVERIFY2(!colours || colourNames.contains(row), qPrintable(row));
    // The three end-time choosers may open on any row but must have one; every other chooser opens
    // on row 0.
    if (name.startsWith(QLatin1String("PopupMenuEnd")))
        QVERIFY(menu->ListIndex() >= 0);
    else
        QCOMPARE(menu->ListIndex(), 0);
}

void TestProducerPanel::previewIsSetUpAtOpen()
{
    auto panel = openedPanel();
    const ContainerView *mirror = panel->ContainerView1();
    const ContainerView *preview = panel->ContainerPreview();
    QVERIFY(mirrorInPlace(*panel));
    // Opening flags ContainerPreview as the preview and leaves the mirror in place with the
    // Preview box unticked, and none of this counts as an operator untick.
    QVERIFY(preview->preview);
    QVERIFY(!mirror->preview);
    QVERIFY(!panel->CheckBoxPreview()->Value());
    QVERIFY(!panel->HasUnchecked);
    // The mirror's own opening wrote colour names; the preview has them.
    QCOMPARE(mirror->ColorTime, QStringLiteral("Blue"));
    // Each listed field must match, so opening copies at least these display fields from the
    // mirror to the preview.
    QCOMPARE(preview->ColorBackground, mirror->ColorBackground);
    QCOMPARE(preview->ColorMessage, mirror->ColorMessage);
    QCOMPARE(preview->ColorTime, mirror->ColorTime);
    QCOMPARE(preview->DisplayingCountdown, mirror->DisplayingCountdown);
    QCOMPARE(preview->DisplayingTime, mirror->DisplayingTime);
    QCOMPARE(preview->format, mirror->format);
    QCOMPARE(preview->Message, mirror->Message);
    QCOMPARE(preview->Flashing, mirror->Flashing);
    QCOMPARE(preview->warning, mirror->warning);
    QCOMPARE(preview->warningcolor, mirror->warningcolor);
    QCOMPARE(preview->warningcolortime, mirror->warningcolortime);
}

// The pair of displays goes between M (mirror in place, preview parked, box
// unticked) and P (preview in place, mirror parked, box ticked).
void TestProducerPanel::previewSwitchThroughItsStates()
{
    auto panel = openedPanel();
    CheckBox *box = panel->CheckBoxPreview();
    QVERIFY(mirrorInPlace(*panel));

    // Not armed while the guard holds: the edit goes to the parked preview.
    panel->PopupMenu1()->setListIndex(3);
    QVERIFY(mirrorInPlace(*panel));
    QVERIFY(!box->Value());
    // The edit still reaches the parked preview: row 3 of PopupMenu1 is "Red".
    QCOMPARE(panel->ContainerPreview()->ColorTime, QStringLiteral("Red"));

    // Armed: the edit swaps the preview in first.
    panel->TimeRefresh();
    panel->PopupMenu2()->setListIndex(1);
    QVERIFY(previewInPlace(*panel));
    QVERIFY(box->Value());
    // An automatic tick leaves HasUnchecked false; only an operator untick sets it.
    QVERIFY(!panel->HasUnchecked);
    QCOMPARE(panel->ContainerPreview()->ColorBackground, QStringLiteral("Gray"));

    // A further edit while the preview is already in place keeps it there.
    panel->PopupMenu3()->setListIndex(3);
    QVERIFY(previewInPlace(*panel));

    // The operator unticks: the mirror is back, and edits no longer tick.
    box->click();
    QVERIFY(mirrorInPlace(*panel));
    // An operator untick sets HasUnchecked, which stops later edits from ticking the box.
    QVERIFY(panel->HasUnchecked);
    panel->PopupMenu3()->setListIndex(4);
    QVERIFY(mirrorInPlace(*panel));
    QVERIFY(!box->Value());
    // Row 4 of PopupMenu3 is "Yellow", and it lands on the preview although the mirror stays in
    // place.
    QCOMPARE(panel->ContainerPreview()->ColorMessage, QStringLiteral("Yellow"));

    // Ticking by hand swaps all the same and does not re-arm.
    box->click();
    QVERIFY(previewInPlace(*panel));
    // HasUnchecked stays set after a hand tick, so the edit after the next untick still leaves the
    // mirror in place.
    QVERIFY(panel->HasUnchecked);
    box->click();
    panel->PopupMenu3()->setListIndex(5);
    QVERIFY(mirrorInPlace(*panel));
    QVERIFY(!box->Value());
}

void TestProducerPanel::everyPendingEditTicksPreviewOnce_data()
{
    QTest::addColumn<QString>("edit");
    // There is one row per kind of edit; each name matches a branch below, and "end half" falls to
    // the final else.
    for (const char *edit : {"message", "countdown", "current time", "time colour", "background colour",
                             "message colour", "warning colour", "format", "end hour", "end minute", "end half"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

void TestProducerPanel::everyPendingEditTicksPreviewOnce()
{
    QFETCH(QString, edit);
    auto panel = openedPanel();
    // Choosing the clock needs the countdown chosen first, while unarmed.
    if (edit == QLatin1String("current time"))
        panel->RadioButtonCountdown(0)->setValue(true);
    panel->TimeRefresh();
    // The spy is made after TimeRefresh, so it counts only Action signals raised by the edit, and
    // exactly one is required even when several handlers run.
    QSignalSpy ticks(panel->CheckBoxPreview(), &CheckBox::Action);
    if (edit == QLatin1String("message"))
        panel->TextAreaMessage()->setText(QStringLiteral("Break"));
    else if (edit == QLatin1String("countdown"))
        panel->RadioButtonCountdown(0)->setValue(true);
    else if (edit == QLatin1String("current time"))
        panel->RadioButtonCountdown(1)->setValue(true);
    else if (edit == QLatin1String("time colour"))
        panel->PopupMenu1()->setListIndex(1);
    else if (edit == QLatin1String("background colour"))
        panel->PopupMenu2()->setListIndex(1);
    else if (edit == QLatin1String("message colour"))
        panel->PopupMenu3()->setListIndex(1);
    else if (edit == QLatin1String("warning colour"))
        panel->PopupMenuWarningColor()->setListIndex(1);
    else if (edit == QLatin1String("format"))
        panel->PopupMenuDisplayFormat()->setListIndex(1);
    else if (edit == QLatin1String("end hour"))
        panel->PopupMenuEndHour()->setListIndex(0);
    else if (edit == QLatin1String("end minute"))
        panel->PopupMenuEndMinute()->setListIndex(0);
    else
        panel->PopupMenuEndAMPM()->setListIndex(1);
    QCOMPARE(ticks.size(), 1);
    // Ending ticked with the preview in place is state P as described above
    // previewSwitchThroughItsStates.
    QVERIFY(panel->CheckBoxPreview()->Value());
    QVERIFY(previewInPlace(*panel));
}

void TestProducerPanel::displayEditsWriteOnlyThePreview()
{
    auto panel = refreshedPanel();
    const ContainerView *mirror = panel->ContainerView1();
    const ContainerView *preview = panel->ContainerPreview();

    // Choosing one radio unchooses its partner, and the preview's two display flags follow
    // whichever is chosen.
    panel->RadioButtonCountdown(0)->setValue(true);
    QVERIFY(!panel->RadioButtonCountdown(1)->Value());
    QVERIFY(preview->DisplayingCountdown);
    QVERIFY(!preview->DisplayingTime);
    panel->RadioButtonCountdown(1)->setValue(true);
    QVERIFY(!panel->RadioButtonCountdown(0)->Value());
    QVERIFY(!preview->DisplayingCountdown);
    QVERIFY(preview->DisplayingTime);

    // Row 11 of the warning chooser is "Maroon" and row 0, its design row, is "Red".
    panel->PopupMenuWarningColor()->setListIndex(11);
    QCOMPARE(preview->warningcolor, QStringLiteral("Maroon"));
    panel->PopupMenuWarningColor()->setListIndex(0);
    QCOMPARE(preview->warningcolor, QStringLiteral("Red"));

    // An empty message is passed to the preview as it is.
    panel->TextAreaMessage()->setText(QString());
    QCOMPARE(preview->Message, QString());

    // The mirror keeps its opening values and the panel its design message: display edits write to
    // neither.
    QVERIFY(mirror->DisplayingTime);
    QCOMPARE(mirror->warningcolor, QString());
    QCOMPARE(mirror->Message, QStringLiteral("Your Message Goes Here"));
    QCOMPARE(panel->Message, QStringLiteral("Your Message Goes Here"));
}

void TestProducerPanel::parkedAtExactlyTheLimitDoesNotMove()
{
    auto panel = openedPanel();
    // The mirror is put at x = -10000, the x of the parked preview, with y 5 so it differs from
    // the parking point (-10000, -10000).
    panel->ContainerView1()->move(-10000, 5);
    // With the mirror already at that x, ticking moves neither display: the mirror keeps y 5 and
    // the preview stays parked.
    panel->CheckBoxPreview()->setValue(true);
    QCOMPARE(panel->ContainerView1()->pos(), QPoint(-10000, 5));
    QCOMPARE(panel->ContainerPreview()->pos(), QPoint(-10000, -10000));
    panel->CheckBoxPreview()->setValue(false);
    QCOMPARE(panel->ContainerView1()->pos(), QPoint(-10000, 5));
    // Unticking through setValue counts as an operator untick and sets HasUnchecked.
    QVERIFY(panel->HasUnchecked);
}

// QTEST_MAIN supplies main(), creates the application object the widgets need, and runs every slot
// in declaration order.
QTEST_MAIN(TestProducerPanel)
#include "tst_producerpanel.moc"
