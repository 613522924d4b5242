#include "app/MainMenuBar.h"
#include "support/pixels.h"
#include "support/testsupport.h"

#include <QAction>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The Edit items that act on a text control, as the toolkit names them.
const char *const editItems[] = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"};

// The menu as it shows, once it is up.
QImage shown(QMenu *menu)
{
    menu->popup(QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(menu))
        return QImage();
    const QImage image = Pixels::grab(menu);
    menu->hide();
    return image;
}

// A window with the menu bar and an editor that has the focus; none when
// the window or the editor can't be made active.
QTextEdit *focusedEditor(QMainWindow &window)
{
    MainMenuBar::Instance()->populate(window.menuBar());
    auto *edit = new QTextEdit(&window);
    window.setCentralWidget(edit);
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    edit->setFocus();
    return QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; }) ? edit : nullptr;
}

// The focused editor holding "hello world", "world" selected as a user
// selects it; none when it can't be made so.
QTextEdit *worldSelected(QMainWindow &window)
{
    QTextEdit *edit = focusedEditor(window);
    if (!edit)
        return nullptr;
    QTest::keyClicks(edit, QStringLiteral("hello world"));
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    return edit->textCursor().selectedText() == QLatin1String("world") ? edit : nullptr;
}

enum class Opening { Click, AltE, AltArrows };
enum class Choosing { Click, Letter };

// Opens the Edit menu as a user does: a click on its title, Alt+E, or Alt
// alone and then the arrow keys.
QMenu *openEditMenu(QMainWindow &window, Opening opening)
{
    QMenuBar *bar = window.menuBar();
    QMenu *menu = bar->findChild<QMenu *>(QStringLiteral("EditMenu"));
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    switch (opening) {
    case Opening::Click:
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        break;
    case Opening::AltE:
        QTest::keyClick(focus, Qt::Key_E, Qt::AltModifier);
        break;
    case Opening::AltArrows:
        QTest::keyClick(focus, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        break;
    }
    if (!QTest::qWaitForWindowExposed(menu))
        return nullptr;
    return menu;
}

// Chooses an item of the open menu: a click on it or its underlined letter.
void choose(QMenu *menu, MenuItem *item, Choosing choosing)
{
    QAction *action = item->action();
    switch (choosing) {
    case Choosing::Click:
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        break;
    case Choosing::Letter: {
        const QString text = item->Text();
        const QChar letter = text.at(text.indexOf(QLatin1Char('&')) + 1).toLower();
        QTest::keyClick(menu, letter.toLatin1());
        break;
    }
    }
}

} // namespace

class TestMainMenuBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }

    void tables_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("quitText");
        QTest::addColumn<QString>("quitShortcut");
        QTest::addColumn<QString>("modifier");
        QTest::newRow("macOS") << int(MainMenuBar::Platform::MacOS) << "&Quit"
                               << "Cmd+Q"
                               << "Cmd+";
        QTest::newRow("Windows") << int(MainMenuBar::Platform::Windows) << "E&xit"
                                 << ""
                                 << "Ctrl+";
    }

    void tables()
    {
        QFETCH(int, platform);
        QFETCH(QString, quitText);
        QFETCH(QString, quitShortcut);
        QFETCH(QString, modifier);
        MainMenuBar bar(static_cast<MainMenuBar::Platform>(platform));
        bar.Constructor();

        struct Row
        {
            QString name, text;
            std::optional<QString> shortcut;
        };
        const QString m = modifier;
        const QList<Row> file{{"FileQuit", quitText, quitShortcut}};
        const QList<Row> edit{
            {"EditUndo", "&Undo", m + "Z"},        {"EditSeparator1", "-", std::nullopt},
            {"EditCut", "Cu&t", m + "X"},          {"EditCopy", "&Copy", m + "C"},
            {"EditPaste", "&Paste", m + "V"},      {"EditClear", "&Delete", QString()},
            {"EditSeparator2", "-", std::nullopt}, {"EditSelectAll", "Select &All", m + "A"},
        };

        QCOMPARE(bar.Count(), 2);
        const QList<QPair<MenuItem *, QList<Row>>> menus{{bar.Item(0), file}, {bar.Item(1), edit}};
        QCOMPARE(bar.Item(0)->Name(), QStringLiteral("FileMenu"));
        QCOMPARE(bar.Item(0)->Text(), QStringLiteral("&File"));
        QCOMPARE(bar.Item(1)->Name(), QStringLiteral("EditMenu"));
        QCOMPARE(bar.Item(1)->Text(), QStringLiteral("&Edit"));
        for (const auto &[menu, rows] : menus) {
            QCOMPARE(menu->KeyboardShortcut(), std::optional<QString>(QString()));
            QCOMPARE(menu->Count(), rows.size());
            for (int i = 0; i < rows.size(); ++i) {
                MenuItem *item = menu->Item(i);
                QCOMPARE(item->Name(), rows[i].name);
                QCOMPARE(item->Text(), rows[i].text);
                QCOMPARE(item->KeyboardShortcut(), rows[i].shortcut);
                QVERIFY(item->AutoEnable());
                QVERIFY(item->Visible());
                QCOMPARE(item->isSeparator(), rows[i].text == QLatin1String("-"));
            }
        }
        QVERIFY(qobject_cast<QuitMenuItem *>(bar.FindItem(QStringLiteral("FileQuit"))));
        QVERIFY(!qobject_cast<QuitMenuItem *>(bar.FindItem(QStringLiteral("EditUndo"))));
        // The shortcut texts become real key sequences; "Cmd" is Qt's Ctrl.
        QCOMPARE(bar.FindItem(QStringLiteral("EditCut"))->action()->shortcut(), QKeySequence(QKeySequence::Cut));
        QVERIFY(bar.FindItem(QStringLiteral("EditClear"))->action()->shortcut().isEmpty());
    }

    void oneInstance()
    {
        MainMenuBar *first = MainMenuBar::Instance();
        QVERIFY(first);
        QCOMPARE(MainMenuBar::Instance(), first);
        // This build follows the Windows table.
        QCOMPARE(first->FindItem(QStringLiteral("FileQuit"))->Text(), QStringLiteral("E&xit"));
    }

    void quitItemQuits()
    {
        MainMenuBar bar(MainMenuBar::Platform::Windows);
        bar.Constructor();
        QTimer::singleShot(0, bar.FindItem(QStringLiteral("FileQuit"))->action(), &QAction::trigger);
        // Ends the loop should the item never quit; it goes with the test,
        // so that it can't end a later test's loop.
        QTimer neverQuit;
        neverQuit.setSingleShot(true);
        connect(&neverQuit, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        neverQuit.start(60000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // The open Edit menu looks as a menu of Qt's own with the same items and
    // bare separators: a separator's "-" is not drawn beside its line.
    void separatorsAreBareLines()
    {
        MainMenuBar bar(MainMenuBar::Platform::Windows);
        bar.Constructor();
        QMainWindow window;
        bar.populate(window.menuBar());
        QMenu *edit = window.menuBar()->findChild<QMenu *>(QStringLiteral("EditMenu"));
        QVERIFY(edit);
        const QImage drawn = shown(edit);
        QVERIFY(!drawn.isNull());

        MenuItem *items = bar.FindItem(QStringLiteral("EditMenu"));
        QMenu plain;
        QList<QAction *> separators;
        for (int i = 0; i < items->Count(); ++i) {
            const MenuItem *item = items->Item(i);
            QAction *ours = item->action();
            if (item->isSeparator()) {
                separators << ours;
                plain.addSeparator();
                continue;
            }
            QAction *action = plain.addAction(ours->text());
            action->setShortcut(ours->shortcut());
            action->setEnabled(ours->isEnabled());
        }
        QCOMPARE(separators.size(), 2);
        QCOMPARE(bar.FindItem(QStringLiteral("EditSeparator1"))->Text(), QStringLiteral("-"));

        const QImage expected = shown(&plain);
        QCOMPARE(drawn.size(), expected.size());
        QCOMPARE(drawn, expected);
        // And the separators show at all: a line across most of their width.
        for (QAction *separator : separators) {
            const QRect strip = edit->actionGeometry(separator);
            const QRgb ground = drawn.pixel(strip.left(), strip.top());
            QVERIFY(Pixels::inkBounds(drawn, strip, ground).width() > strip.width() / 2);
        }
    }

    void openedMenuActsOnTheEditor_data()
    {
        QTest::addColumn<int>("opening");
        QTest::addColumn<int>("choosing");
        QTest::newRow("click on the title, click on the item") << int(Opening::Click) << int(Choosing::Click);
        QTest::newRow("Alt+E, the item's letter") << int(Opening::AltE) << int(Choosing::Letter);
        QTest::newRow("Alt and arrows, the item's letter") << int(Opening::AltArrows) << int(Choosing::Letter);
        QTest::newRow("Alt and arrows, a click on the item") << int(Opening::AltArrows) << int(Choosing::Click);
    }

    // While the menu shows, its items say what they can do to the editor
    // that had the focus; chosen, they do it there, and the editor keeps the
    // focus.
    void openedMenuActsOnTheEditor()
    {
        QFETCH(int, opening);
        QFETCH(int, choosing);
        MainMenuBar *bar = MainMenuBar::Instance();
        QMainWindow window;
        QTextEdit *edit = worldSelected(window);
        QVERIFY(edit);
        QApplication::clipboard()->clear();

        const auto itemStates = [bar] {
            QStringList on;
            for (const char *name : editItems) {
                if (bar->FindItem(QLatin1String(name))->Enabled())
                    on << QLatin1String(name);
            }
            return on;
        };
        QMenu *menu = openEditMenu(window, Opening(opening));
        QVERIFY(menu);
        QCOMPARE(itemStates(), QStringList({"EditUndo", "EditCut", "EditCopy", "EditClear", "EditSelectAll"}));
        choose(menu, bar->FindItem(QStringLiteral("EditCut")), Choosing(choosing));
        QTRY_VERIFY(!menu->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        QCOMPARE(edit->toPlainText(), QStringLiteral("hello "));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("world"));

        menu = openEditMenu(window, Opening(opening));
        QVERIFY(menu);
        QCOMPARE(itemStates(), QStringList({"EditUndo", "EditPaste", "EditSelectAll"}));
        choose(menu, bar->FindItem(QStringLiteral("EditPaste")), Choosing(choosing));
        QTRY_VERIFY(!menu->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        QCOMPARE(edit->toPlainText(), QStringLiteral("hello world"));
    }

    // The menu bar and the menu never count as the focused control.
    void openedMenuWithoutATextControl_data()
    {
        QTest::addColumn<int>("opening");
        QTest::newRow("click on the title") << int(Opening::Click);
        QTest::newRow("Alt+E") << int(Opening::AltE);
        QTest::newRow("Alt and arrows") << int(Opening::AltArrows);
    }

    void openedMenuWithoutATextControl()
    {
        QFETCH(int, opening);
        MainMenuBar *bar = MainMenuBar::Instance();
        QMainWindow window;
        bar->populate(window.menuBar());
        auto *panel = new QWidget(&window);
        auto *layout = new QVBoxLayout(panel);
        auto *button = new QPushButton(QStringLiteral("Apply"), panel);
        auto *edit = new QTextEdit(QStringLiteral("hello"), panel);
        layout->addWidget(button);
        layout->addWidget(edit);
        window.setCentralWidget(panel);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        button->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));

        QMenu *menu = openEditMenu(window, Opening(opening));
        QVERIFY(menu);
        for (const char *name : editItems)
            QVERIFY2(!bar->FindItem(QLatin1String(name))->Enabled(), name);
        menu->hide();
    }

    // While the menu bar is walked with the keyboard it has the focus, and
    // an Edit item's shortcut reaches the item, which acts on the editor the
    // bar took the focus from.
    void shortcutsWhileTheMenuBarIsWalked_data()
    {
        QTest::addColumn<bool>("menuLeft");
        QTest::newRow("Alt tapped") << false;
        QTest::newRow("Alt+E, then Escape") << true;
    }

    void shortcutsWhileTheMenuBarIsWalked()
    {
        QFETCH(bool, menuLeft);
        MainMenuBar *bar = MainMenuBar::Instance();
        QMainWindow window;
        QTextEdit *edit = worldSelected(window);
        QVERIFY(edit);
        QApplication::clipboard()->clear();

        if (menuLeft) {
            QMenu *menu = openEditMenu(window, Opening::AltE);
            QVERIFY(menu);
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
        } else {
            QTest::keyClick(edit, Qt::Key_Alt, Qt::AltModifier);
        }
        QMenuBar *walked = window.menuBar();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(walked));

        QSignalSpy cut(bar->FindItem(QStringLiteral("EditCut"))->action(), &QAction::triggered);
        QTest::keySequence(walked, QKeySequence::Cut);
        QCOMPARE(cut.size(), 1);
        QCOMPARE(edit->toPlainText(), QStringLiteral("hello "));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("world"));
        QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
        QCOMPARE(edit->toPlainText(), QStringLiteral("hello world"));
    }

    // A walk left without the keyboard, by a switch of windows or a click
    // that opens no menu, gives the keys back to the editor the bar took
    // them from.
    void walkLeftWithoutTheKeyboard_data()
    {
        QTest::addColumn<bool>("switched");
        QTest::newRow("Alt tapped; another window, then back") << true;
        QTest::newRow("Alt tapped; a click on the bar beside the menus") << false;
    }

    void walkLeftWithoutTheKeyboard()
    {
        QFETCH(bool, switched);
        QMainWindow window;
        QTextEdit *edit = worldSelected(window);
        QVERIFY(edit);
        QMenuBar *bar = window.menuBar();
        QTest::keyClick(edit, Qt::Key_Alt, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(bar));

        if (switched) {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
        } else {
            const QPoint beside(bar->width() - 2, bar->height() / 2);
            QVERIFY(!bar->actionAt(beside));
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, bar->mapTo(&window, beside));
        }
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        // Typed into the window, as the keyboard does.
        QTest::keyClick(window.windowHandle(), Qt::Key_Q);
        QCOMPARE(edit->toPlainText(), QStringLiteral("hello q"));
    }

    // The Edit items act on no control once the one they followed is gone,
    // and say so.
    void editItemsOnceTheirControlIsGone()
    {
        MainMenuBar *bar = MainMenuBar::Instance();
        QMainWindow window;
        QTextEdit *edit = worldSelected(window);
        QVERIFY(edit);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        // The bar takes the focus and the items stay with the editor.
        QTest::keyClick(edit, Qt::Key_Alt, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window.menuBar()));
        MenuItem *cut = bar->FindItem(QStringLiteral("EditCut"));
        QVERIFY(cut->Enabled());

        delete edit;
        for (const char *name : editItems)
            QTRY_VERIFY2(!bar->FindItem(QLatin1String(name))->Enabled(), name);
        cut->action()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("pasted"));
    }

    // A message box takes the focus from the editor and gives it back; once
    // the box is gone, the Edit items still act on the editor.
    void messageBoxLeavesTheItemsWithTheEditor()
    {
        MainMenuBar *bar = MainMenuBar::Instance();
        QMainWindow window;
        QTextEdit *edit = worldSelected(window);
        QVERIFY(edit);
        {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavolin"), QStringLiteral("Saved"), QMessageBox::Ok,
                            &window);
            QTimer::singleShot(0, &box, [&box] {
                if (QTest::qWaitFor([&box] { return box.isAncestorOf(QApplication::focusWidget()); }))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                else
                    box.reject();
            });
            QCOMPARE(box.exec(), int(QMessageBox::Ok));
            // As a window manager does once the box is gone; here the box
            // still is, with the button that had the focus.
            window.activateWindow();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        }
        QVERIFY(bar->FindItem(QStringLiteral("EditCut"))->Enabled());
        QMenu *menu = openEditMenu(window, Opening::Click);
        QVERIFY(menu);
        QVERIFY(bar->FindItem(QStringLiteral("EditCopy"))->Enabled());
        choose(menu, bar->FindItem(QStringLiteral("EditCut")), Choosing::Click);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(edit->toPlainText(), QStringLiteral("hello "));
    }

    void editItemsActOnTheFocusedTextControl()
    {
        MainMenuBar *bar = MainMenuBar::Instance();
        QMainWindow window;
        QTextEdit *edit = focusedEditor(window);
        QVERIFY(edit);

        MenuItem *cut = bar->FindItem(QStringLiteral("EditCut"));
        MenuItem *selectAll = bar->FindItem(QStringLiteral("EditSelectAll"));
        MenuItem *clear = bar->FindItem(QStringLiteral("EditClear"));
        MenuItem *undo = bar->FindItem(QStringLiteral("EditUndo"));
        QVERIFY(!cut->Enabled());
        QVERIFY(!selectAll->Enabled());

        QTest::keyClicks(edit, QStringLiteral("hello"));
        QVERIFY(selectAll->Enabled());
        QVERIFY(undo->Enabled());
        QVERIFY(!clear->Enabled());
        selectAll->action()->trigger();
        QVERIFY(edit->textCursor().hasSelection());
        QVERIFY(cut->Enabled());
        QVERIFY(clear->Enabled());
        clear->action()->trigger();
        QCOMPARE(edit->toPlainText(), QString());
        undo->action()->trigger();
        QCOMPARE(edit->toPlainText(), QStringLiteral("hello"));
    }
};

QTEST_MAIN(TestMainMenuBar)
#include "tst_mainmenubar.moc"
