/*
 * Tests the toolkit's controls and windows: events raised when values are set from code, text kept
 * by TextArea, PopupMenu selection, radio exclusivity, Timer modes, lookup by name and index,
 * opening order, lock-driven layout, maximize events, guarded handlers, and the text and number
 * helpers. Panel and TestWindow are small fixtures. The window holds one Panel, which holds five
 * controls of four kinds, and both write to a shared log and count their resize events.
 * TestWindow::log must point at a live list before implicitInstance builds a window.
 */
#include "support/testsupport.h"
#include "toolkit/containercontrol.h"
#include "toolkit/controls.h"
#include "toolkit/exceptions.h"
#include "toolkit/guard.h"
#include "toolkit/text.h"
#include "toolkit/window.h"
#include "toolkit/windowaccess.h"

#include <QtTest>

namespace {

// A panel that records the order in which it and its controls open.
class Panel : public ContainerControl
{
public:
    // Not owned; it points at the caller's list, which must outlive the panel.
    QStringList *log;
    explicit Panel(QStringList *openings) : log(openings)
    {
        // Matches the 200 by 100 that TestWindow gives the panel, so the panel starts at its
        // design size.
        setDesignSize(200, 100);
        // The four flags lock left, top, right and bottom, as locksMoveAndStretchControls bears
        // out: locked only top-left, this menu keeps its place when the panel grows.
        LayoutRecord a{QStringLiteral("Menu"), 10, 10, 50, 20, {true, true, false, false}, 2};
        auto *menu = controls().add(new PopupMenu, a);
        menu->setInitialValue({QStringLiteral("design")});
        // Logging the menu's Open lets controlsOpenBeforeTheirOwner see it open before the panel
        // does.
        connect(menu, &PopupMenu::Open, this, [this] { this->log->append(QStringLiteral("Menu")); });
        LayoutRecord b{QStringLiteral("Stretch"), 10, 40, 100, 20, {true, true, true, true}, 1};
        controls().add(new Label, b);
        // Locked right and bottom only, it moves with those edges and keeps its size.
        LayoutRecord c{QStringLiteral("Corner"), 120, 70, 60, 20, {false, false, true, true}, 0};
        controls().add(new PushButton, c);
        // Two controls share the name Radio; the trailing 1 and 0 are the indexes that control()
        // finds them by.
        LayoutRecord r1{QStringLiteral("Radio"), 10, 70, 50, 20, {true, true, false, false}, 3, 1};
        controls().add(new RadioButton, r1)->setValue(true);
        LayoutRecord r0{QStringLiteral("Radio"), 60, 70, 50, 20, {true, true, false, false}, 4, 0};
        controls().add(new RadioButton, r0);
    }
    void Event_Open() override { log->append(QStringLiteral("Panel")); }
    int resizing = 0;
    void Event_Resizing() override { ++resizing; }
};

class TestWindow : public Window
{
    Q_OBJECT
public:
    // Static, because implicitInstance builds the window through a constructor without arguments;
    // each test sets it first.
    static QStringList *log;
    TestWindow()
    {
        WindowDesign design;
        design.title = QStringLiteral("Test");
        design.width = 300;
        design.height = 200;
        applyDesign(design);
        // The panel takes the window's top-left 200 by 100 of 300 by 200, leaving margins of 100
        // and 100; locked on all sides, it keeps those margins as the window grows.
        controls().add(new Panel(log), LayoutRecord{QStringLiteral("Panel"), 0, 0, 200, 100, {true, true, true, true}});
    }
    void Event_Open() override { log->append(QStringLiteral("Window")); }
    void Event_Resizing() override { ++resizing; }
    void Event_Resized() override { ++resized; }
    void Event_Maximize() override { ++maximized; }
    int resizing = 0;
    int resized = 0;
    int maximized = 0;
};
QStringList *TestWindow::log = nullptr;

} // namespace

class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    // Only messages are reset before each case; each test closes its own windows.
    void init() { TestSupport::clearMessages(); }

    // Every event here fires inside the setter itself, so each count can be checked on the next
    // line without running an event loop.
    void settingFromCodeRaisesTheEventAtOnce()
    {
        PopupMenu menu;
        menu.AddRow(QStringLiteral("a"));
        menu.AddRow(QStringLiteral("b"));
        int changes = 0;
        // Starts at -2, distinct from the -1 of no selection, so a handler that never ran cannot
        // pass as one that read index 1.
        int seenIndex = -2;
        connect(&menu, &PopupMenu::Change, this, [&] {
            ++changes;
            seenIndex = menu.ListIndex();
        });
        menu.setListIndex(1);
        QCOMPARE(changes, 1);
        QCOMPARE(seenIndex, 1);
        QCOMPARE(menu.Text(), QStringLiteral("b"));

        CheckBox box;
        QSignalSpy boxSpy(&box, &CheckBox::Action);
        box.setValue(true);
        QCOMPARE(boxSpy.count(), 1);
        // Setting the value it already has raises no Action, so the count stays at 1.
        box.setValue(true);
        QCOMPARE(boxSpy.count(), 1);
        box.setValue(false);
        QCOMPARE(boxSpy.count(), 2);

        TextArea area;
        QSignalSpy areaSpy(&area, &TextArea::TextChange);
        area.setText(QStringLiteral("hello"));
        QCOMPARE(areaSpy.count(), 1);
        QCOMPARE(area.Text(), QStringLiteral("hello"));

        PushButton button;
        QSignalSpy pushSpy(&button, &PushButton::Action);
        button.Push();
        QCOMPARE(pushSpy.count(), 1);
    }

    void textAreaKeepsEveryCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // A no-break space, a line separator, a tab and an emoji outside the Basic Multilingual
        // Plane, stored as a surrogate pair, must all come back unchanged.
        const QString special = QStringLiteral("a\u00A0b\u2028c\td \U0001F600");
        QTest::newRow("no-break space, line separator, tab, emoji") << special << special;
        // The editor's own line breaks, whatever their form, read as "\n".
        QTest::newRow("line breaks") << QStringLiteral("1\r\n2\r3\n4\u20295") << QStringLiteral("1\n2\n3\n4\n5");
        // Leading and trailing line breaks are kept as they are, not trimmed.
        QTest::newRow("blank lines") << QStringLiteral("\n\nx\n") << QStringLiteral("\n\nx\n");
    }

    void textAreaKeepsEveryCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        TextArea area;
        area.setText(text);
        QCOMPARE(area.Text(), kept);
    }

    void textAreaKeepsWhatIsTyped()
    {
        TextArea area;
        area.setText(QString());
        area.show();
        QSignalSpy spy(&area, &TextArea::TextChange);
        const auto type = [&area](const QString &text) {
            // Key_unknown with a text makes the area insert that text itself; a press and a
            // release make one keystroke.
            QTest::sendKeyEvent(QTest::Press, &area, Qt::Key_unknown, text, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, &area, Qt::Key_unknown, text, Qt::NoModifier);
        };
        type(QStringLiteral("x"));
        type(QStringLiteral("\u00A0"));
        type(QStringLiteral("y"));
        type(QStringLiteral("\u2028"));
        // Return and Shift+Return each add "\n", while the U+2028 typed earlier stays a line
        // separator, as the expected text shows.
        QTest::keyClick(&area, Qt::Key_Return);
        QTest::keyClick(&area, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(&area, Qt::Key_Z);
        QCOMPARE(area.Text(), QStringLiteral("x\u00A0y\u2028\n\nz"));
        // Seven keystrokes give seven TextChange signals, one for each character added.
        QCOMPARE(spy.count(), 7);

        // A blank that becomes a no-break space is a change of the text.
        area.setText(QStringLiteral("a b"));
        // Cleared after the base text is set, so only the changes that follow count.
        spy.clear();
        area.setText(QStringLiteral("a\u00A0b"));
        QCOMPARE(spy.count(), 1);
        area.setText(QStringLiteral("a\u2028b"));
        QCOMPARE(spy.count(), 2);
        // Setting the same text again raises nothing, so the count stays at 2.
        area.setText(QStringLiteral("a\u2028b"));
        QCOMPARE(spy.count(), 2);
    }

    void addRowNeverChangesTheSelection()
    {
        PopupMenu empty;
        QSignalSpy spy(&empty, &PopupMenu::Change);
        empty.AddRow(QStringLiteral("1"));
        empty.AddRow(QStringLiteral("2"));
        // Rows added to an empty menu leave it with no selection, -1, and empty text, and raise no
        // Change.
        QCOMPARE(empty.ListIndex(), -1);
        QCOMPARE(empty.Text(), QString());
        QCOMPARE(spy.count(), 0);

        PopupMenu designed;
        // The initial value makes one row and selects it at index 0; a later AddRow appends
        // without moving that selection.
        designed.setInitialValue({QStringLiteral("Blue")});
        QCOMPARE(designed.ListIndex(), 0);
        designed.AddRow(QStringLiteral("Gray"));
        QCOMPARE(designed.ListIndex(), 0);
        QCOMPARE(designed.ListCount(), 2);
        QCOMPARE(designed.List(1), QStringLiteral("Gray"));
    }

    void radioButtonsAreExclusiveAndCanBeCleared()
    {
        QWidget parent;
        // Siblings under one parent: choosing the second clears the first.
        auto *first = new RadioButton(&parent);
        auto *second = new RadioButton(&parent);
        first->setValue(true);
        QSignalSpy firstSpy(first, &RadioButton::Action);
        QSignalSpy secondSpy(second, &RadioButton::Action);
        second->setValue(true);
        QVERIFY(second->Value());
        QVERIFY(!first->Value());
        // The cleared button raises Action as well, so each spy counts one.
        QCOMPARE(firstSpy.count(), 1);
        QCOMPARE(secondSpy.count(), 1);
        // The chosen button can be cleared from code, which leaves neither chosen.
        second->setValue(false);
        QVERIFY(!second->Value());
        QVERIFY(!first->Value());
        QCOMPARE(secondSpy.count(), 2);
    }

    void timerModes()
    {
        Timer timer;
        // With a 10 ms period, two ticks come well within QTRY_VERIFY's default wait of 5 s.
        timer.setPeriod(10);
        QSignalSpy spy(&timer, &Timer::Action);
        timer.setMode(Timer::ModeMultiple);
        // Setting a mode starts or stops the timer at once.
        QVERIFY(timer.isRunning());
        QTRY_VERIFY(spy.count() >= 2);
        timer.setMode(Timer::ModeOff);
        QVERIFY(!timer.isRunning());
    }

    void lookupByNameAndIndex()
    {
        QStringList log;
        Panel panel(&log);
        QVERIFY(panel.controls().control<PopupMenu>(QStringLiteral("Menu")));
        // Index 1 is the first radio added, at left 10; index 0 is the second, at left 60.
        QCOMPARE(panel.controls().control<RadioButton>(QStringLiteral("Radio"), 1)->Left(), 10);
        QCOMPARE(panel.controls().control<RadioButton>(QStringLiteral("Radio"), 0)->Left(), 60);
        // A name no control has throws NilObjectException instead of returning null.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, panel.controls().control<Label>(QStringLiteral("Nothing")));
        // A control of another class is no match either.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, panel.controls().control<Label>(QStringLiteral("Menu")));
    }

    void controlsOpenBeforeTheirOwner()
    {
        QStringList log;
        TestWindow::log = &log;
        // Building the window opens it, and the log shows the order: the menu, then the panel,
        // then the window.
        auto *window = implicitInstance<TestWindow>();
        QCOMPARE(log, QStringList({QStringLiteral("Menu"), QStringLiteral("Panel"), QStringLiteral("Window")}));
        // The accessor finds the open window again.
        QCOMPARE(implicitInstance<TestWindow>(), window);
        // Still three entries, because the second call opened nothing new.
        QCOMPARE(log.size(), 3);
        // A closed window is gone: the accessor makes a new one.
        QPointer<TestWindow> old(window);
        window->close();
        auto *fresh = implicitInstance<TestWindow>();
        QVERIFY(fresh != window);
        // QPointer clears only once the window is deleted; QTRY lets the event loop run until it
        // is.
        QTRY_VERIFY(old.isNull());
        fresh->close();
    }

    void locksMoveAndStretchControls()
    {
        QStringList log;
        TestWindow::log = &log;
        auto *window = implicitInstance<TestWindow>();
        auto *panel = window->controls().control<Panel>(QStringLiteral("Panel"));
        // The window grows from 300 by 200 by 100 and 60. Each expected geometry below adds those
        // amounts: the panel goes to 300 by 160, the stretched label from 100x20 to 200x80, and
        // the corner button from (120, 70) to (220, 130).
        window->setWidth(400);
        window->setHeight(260);
        QCOMPARE(window->Width(), 400);
        QCOMPARE(window->Height(), 260);
        // The panel is locked on all four sides: it grows with the window.
        QCOMPARE(panel->geometry(), QRect(0, 0, 300, 160));
        QCOMPARE(panel->controls().control<PopupMenu>(QStringLiteral("Menu"))->geometry(), QRect(10, 10, 50, 20));
        QCOMPARE(panel->controls().control<Label>(QStringLiteral("Stretch"))->geometry(), QRect(10, 40, 200, 80));
        QCOMPARE(panel->controls().control<PushButton>(QStringLiteral("Corner"))->geometry(), QRect(220, 130, 60, 20));
        // Resizing events arrive during the change, on the panel as well as the window.
        QVERIFY(panel->resizing > 0);
        QVERIFY(window->resizing > 0);
        // Resized comes once, when the change has settled.
        QCOMPARE(window->resized, 0);
        // QTRY runs the event loop until the settled change raises Resized, exactly once.
        QTRY_COMPARE(window->resized, 1);
        // A control parked far outside keeps its place and still stretches.
        auto *stretch = panel->controls().control<Label>(QStringLiteral("Stretch"));
        // The width grows by another 100, from 400 to 500, so the label widens from 200 to 300
        // while its left stays at -10000.
        stretch->setLeft(-10000);
        window->setWidth(500);
        QCOMPARE(stretch->geometry(), QRect(-10000, 40, 300, 80));
        window->close();
    }

    void maximizingRaisesMaximize()
    {
        QStringList log;
        TestWindow::log = &log;
        auto *window = implicitInstance<TestWindow>();
        window->showMaximized();
        // Full screen counts as maximizing too: showNormal raises nothing, and showFullScreen
        // brings the count to 2.
        QCOMPARE(window->maximized, 1);
        window->showNormal();
        window->showFullScreen();
        QCOMPARE(window->maximized, 2);
        window->close();
    }

    void guardedCallReportsOnceAndGoesOn()
    {
        PushButton button;
        // A local owner whose handler throws on every call and counts the calls.
        struct Owner : QObject
        {
            int calls = 0;
            void fail(PushButton *)
            {
                ++calls;
                throw NilObjectException(QStringLiteral("missing thing"));
            }
        } owner;
        // The bound handler's NilObjectException turns into a message box with the exception's
        // text, which the test sink records.
        bindEvent(&button, &PushButton::Action, &owner, &Owner::fail);
        button.Push();
        QCOMPARE(TestSupport::messages(), QStringList{QStringLiteral("missing thing")});
        // A second push calls the handler again, so a failure does not unbind it, and each failure
        // gives its own message.
        button.Push();
        QCOMPARE(owner.calls, 2);
        QCOMPARE(TestSupport::messages().size(), 2);
    }

    void textEquality_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << "Blue"
                              << "Blue" << true;
        // Letter case in ASCII text does not count.
        QTest::newRow("case") << "TRUE"
                              << "True" << true;
        QTest::newRow("different") << "Blue"
                                   << "Blues" << false;
        QTest::newRow("empty") << ""
                               << "" << true;
        // Case folding reaches only ASCII, so é and É count as different.
        QTest::newRow("non-ASCII case counts") << QStringLiteral("\u00e9") << QStringLiteral("\u00c9") << false;
    }

    void textEquality()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        // QTEST compares the result with the row's "equal" column.
        QTEST(textEquals(a, b), "equal");
    }

    void numbersFromText()
    {
        QCOMPARE(Val(QStringLiteral("12")), 12.0);
        // Val reads the leading number and ignores what follows it; text with no leading number
        // gives 0.
        QCOMPARE(Val(QStringLiteral("2.9 minutes")), 2.9);
        QCOMPARE(Val(QStringLiteral("abc")), 0.0);
        QCOMPARE(IntegerFromText(QStringLiteral("9")), qint64(9));
        // Unlike Val, IntegerFromText throws on empty text instead of giving 0.
        QVERIFY_THROWS_EXCEPTION(UnsupportedFormatException, IntegerFromText(QString()));
        // Truncation goes toward zero: -2.9 gives -2, not -3.
        QCOMPARE(truncToInt64(-2.9), qint64(-2));
        // A value outside qint64's range, and NaN, both give qint64's minimum, even for a large
        // positive input.
        QCOMPARE(truncToInt64(1e300), std::numeric_limits<qint64>::min());
        QCOMPARE(truncToInt64(std::nan("")), std::numeric_limits<qint64>::min());
    }
};

// QTEST_MAIN makes the application object the controls need and runs every private slot above.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
