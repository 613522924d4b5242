/*
 * Tests the Producer window singleton. It checks the window's design values, and how each clock
 * tick stamps one shared date into the panel, its mirror, its preview and the Presenter window. It
 * also covers the Apply flow that trades the preview for the mirror, and menu items found by name.
 * The rest covers the ratio fitting that sizes the mirror and preview time areas to the Presenter
 * window's proportions. Most cases start from stoppedProducer() and drive ticks by hand. The
 * Presenter is reached through WindowPresenter::Instance(), and some cases close it and flush
 * deferred deletes to check it comes back.
 */
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "display/ContainerView.h"
#include "support/panelfixture.h"
#include "support/producertestcase.h"
#include "toolkit/menu.h"
#include "windows/WindowPresenter.h"
#include "windows/WindowProducer.h"

#include <QtTest>

using namespace PanelFixture;

namespace {

// All seventeen significant digits: QCOMPARE on doubles forgives the last
// ones, and the fitting must match to the last digit.
QString digits(double value)
{
    // With 'g' and 17 significant digits, every distinct double prints to a distinct string, so
    // comparing the strings is exact.
    return QString::number(value, 'g', 17);
}

// Sets both sides and then waits in QTRY_COMPARE, which spins the event loop until the size reads
// back, so later fitting sees the settled size.
void resizePresenter(int width, int height)
{
    WindowPresenter *presenter = WindowPresenter::Instance();
    presenter->setWidth(width);
    presenter->setHeight(height);
    QTRY_COMPARE(QSize(presenter->Width(), presenter->Height()), QSize(width, height));
}

} // namespace

class TestWindowProducer : public ProducerTestCase
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The fixture's own setup runs first; the menu bar must be on the application object
        // before Register so the window finds it.
        ProducerTestCase::initTestCase();
        // As start-up does: the window takes its menu bar from the
        // application object.
        m_app.setMenuBar(MainMenuBar::Instance());
        m_app.Register();
    }

    void opensWithItsDesign();
    void openStampsTwoReadingsAndShowsPresenter();
    void tickSharesOneDateAndUpdatesPresenter();
    void tickBringsUpAMissingPresenter();
    void applyBringsTheMirrorBackAndRearms();
    void menuItemsByName();
    void updateRatioFitsToPresenter_data();
    void updateRatioFitsToPresenter();
    void updateRatioWithZeroSizeOnlyResets();
    void updateRatioOpensAMissingPresenter();
    void resizingTheWindowRefits();

private:
    // One application object for the whole run, kept alive across every test case.
    App m_app;
};

void TestWindowProducer::opensWithItsDesign()
{
    WindowProducer *window = WindowProducer::Instance();
    QCOMPARE(window->windowTitle(), QStringLiteral("Producer Window"));
    QCOMPARE(QSize(window->Width(), window->Height()), QSize(800, 520));
    QCOMPARE(window->content()->minimumSize(), QSize(800, 520));
    QCOMPARE(window->menuBarItems(), static_cast<MenuBar *>(MainMenuBar::Instance()));
    QCOMPARE(window->TimerClock()->Period(), 1000);
    QCOMPARE(window->TimerClock()->Mode(), int(Timer::ModeMultiple));
    QVERIFY(window->TimerClock()->isRunning());
    // A second Instance() call returns the same window, not a new one.
    QCOMPARE(WindowProducer::Instance(), window);

    // The Producer window's instance values over the panel's defaults.
    const ContainerProducer *panel = window->ContainerProducer1();
    QCOMPARE(panel->geometry(), QRect(0, 0, 800, 520));
    QCOMPARE(panel->ColorTime, QStringLiteral("&cffffff"));
    QCOMPARE(panel->ColorBackground, QStringLiteral("&h00000000"));
    QCOMPARE(panel->ColorMessage, QStringLiteral("&cffffff"));
    QVERIFY(panel->DisplayingTime);
    QVERIFY(panel->DisplayingCountdown);
    QVERIFY(panel->setting);
    QVERIFY(!panel->HasUnchecked);

    // Resizing the window must carry through to the panel; QTRY_COMPARE waits because the layout
    // settles through the event loop.
    window->setWidth(1000);
    window->setHeight(700);
    QTRY_COMPARE(window->ContainerProducer1()->size(), QSize(1000, 700));
}

void TestWindowProducer::openStampsTwoReadingsAndShowsPresenter()
{
    WindowProducer *window = stoppedProducer();
    QVERIFY(window->TimeCurrent);
    QVERIFY(window->ContainerProducer1()->TimeCurrent);
    // At open the window and the panel hold two separate date objects, compared by pointer, not by
    // value.
    QVERIFY(window->TimeCurrent != window->ContainerProducer1()->TimeCurrent);
    WindowPresenter *presenter = WindowPresenter::Instance();
    QVERIFY(presenter->isVisible());
    QCOMPARE(presenter->windowTitle(), QStringLiteral("Presenter Window"));
}

// After a tick the window's date object is the very one held by the panel, mirror and preview; the
// checks compare pointers, so a copy would fail.
void TestWindowProducer::tickSharesOneDateAndUpdatesPresenter()
{
    WindowProducer *window = stoppedProducer();
    ContainerProducer *panel = window->ContainerProducer1();
    tick();

    const DatePtr first = window->TimeCurrent;
    QCOMPARE(first->dateTime(), QDateTime(QDate(2026, 12, 12), QTime(10, 0, 1)));
    QCOMPARE(panel->TimeCurrent, first);
    QCOMPARE(panel->ContainerView1()->TimeCurrent, first);
    QCOMPARE(panel->ContainerPreview()->TimeCurrent, first);
    QVERIFY(!panel->setting);
    QCOMPARE(panel->LabelTimeRemaining1()->Text(), QStringLiteral("0:44"));

    // The Presenter window shows what the tick just put into the mirror.
    const ContainerView *mirror = panel->ContainerView1();
    const ContainerView *shown = WindowPresenter::Instance()->ContainerView1();
    QCOMPARE(shown->TimeCurrent, first);
    QCOMPARE(shown->TimeStop, panel->TimeStop);
    QCOMPARE(shown->Countdown, mirror->Countdown);
    QCOMPARE(shown->CountdownText, mirror->CountdownText);
    QCOMPARE(shown->CountdownText, QStringLiteral("0:44"));
    QCOMPARE(shown->ColorTime, mirror->ColorTime);

    // A second tick makes a new date object rather than changing the old one, and every holder
    // moves to it.
    tick();
    QVERIFY(window->TimeCurrent != first);
    QCOMPARE(panel->TimeCurrent, window->TimeCurrent);
    QCOMPARE(WindowPresenter::Instance()->ContainerView1()->TimeCurrent, window->TimeCurrent);
}

void TestWindowProducer::tickBringsUpAMissingPresenter()
{
    WindowProducer *window = stoppedProducer();
    // Closing and then flushing DeferredDelete destroys the Presenter, so the tick below must
    // obtain a fresh one through Instance().
    WindowPresenter::Instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->TimerClock_Action(window->TimerClock());
    QCOMPARE(WindowPresenter::Instance()->ContainerView1()->TimeCurrent, window->TimeCurrent);
}

// The popup index decides which view is in place. Apply puts the mirror back, unticks Preview and
// clears HasUnchecked, whether or not the operator had disarmed it.
void TestWindowProducer::applyBringsTheMirrorBackAndRearms()
{
    WindowProducer *window = stoppedProducer();
    window->TimerClock_Action(window->TimerClock());
    ContainerProducer *panel = window->ContainerProducer1();
    CheckBox *box = panel->CheckBoxPreview();

    // From P.
    panel->PopupMenu1()->setListIndex(3);
    QVERIFY(previewInPlace(*panel));
    panel->PushButtonApply()->Push();
    QVERIFY(mirrorInPlace(*panel));
    QVERIFY(!box->Value());
    QVERIFY(!panel->HasUnchecked);

    // From M with the auto-check disarmed by the operator.
    panel->PopupMenu1()->setListIndex(4);
    // Clicking the box by hand is what sets HasUnchecked; Apply must still clear it.
    box->click();
    QVERIFY(panel->HasUnchecked);
    panel->PushButtonApply()->Push();
    QVERIFY(mirrorInPlace(*panel));
    QVERIFY(!panel->HasUnchecked);

    // The first edit after Apply ticks Preview again.
    panel->PopupMenu1()->setListIndex(5);
    QVERIFY(previewInPlace(*panel));
    QVERIFY(box->Value());
}

void TestWindowProducer::menuItemsByName()
{
    WindowProducer *window = stoppedProducer();
    const std::pair<MenuItem *, const char *> items[] = {{window->EditMenu(), "EditMenu"},
                                                         {window->EditSelectAll(), "EditSelectAll"},
                                                         {window->EditSeparator2(), "EditSeparator2"},
                                                         {window->EditClear(), "EditClear"},
                                                         {window->EditPaste(), "EditPaste"},
                                                         {window->EditCopy(), "EditCopy"},
                                                         {window->EditCut(), "EditCut"},
                                                         {window->EditSeparator1(), "EditSeparator1"},
                                                         {window->EditUndo(), "EditUndo"},
                                                         {window->FileMenu(), "FileMenu"},
                                                         {window->FileQuit(), "FileQuit"}};
    for (const auto &[item, name] : items) {
        // QVERIFY2 reports the name, so a null lookup says which accessor failed.
        QVERIFY2(item, name);
        QCOMPARE(item->Name(), QLatin1String(name));
    }

    // A bar without these items gives none, and no error.
    MenuBar empty;
    // The window is a singleton shared by later cases, so the real bar is restored afterwards.
    window->setMenuBar(&empty);
    QVERIFY(!window->EditUndo());
    QVERIFY(!window->FileQuit());
    window->setMenuBar(MainMenuBar::Instance());
}

// The mirror at its smallest, 472 × 345, fitted to Presenter windows of
// these sizes; the doubles must match to the last digit.
void TestWindowProducer::updateRatioFitsToPresenter_data()
{
    // Expected doubles are strings to be compared through digits(). When the Presenter is wider,
    // the width stays 472 and the height becomes 472·H/W split into equal time and message halves,
    // with the canvas centred down. For 1920×1080 that is 265.5, halves of 132.75, and
    // (345−265.5)/2 = 39.75, truncated to 39.
    QTest::addColumn<QSize>("presenter");
    QTest::addColumn<QString>("timeWidth");
    QTest::addColumn<QString>("timeHeight");
    QTest::addColumn<QPoint>("canvas");
    QTest::newRow("472 x 344, wider") << QSize(472, 344) << "472"
                                      << "171.99999999999997" << QPoint(0, 0);
    QTest::newRow("1920 x 1080, wider") << QSize(1920, 1080) << "472"
                                        << "132.75" << QPoint(0, 39);
    QTest::newRow("2560 x 1440, wider") << QSize(2560, 1440) << "472"
                                        << "132.75" << QPoint(0, 39);
    // When the Presenter is taller, the height stays 345 (halves 172.5) and the width becomes
    // 345·W/H, centred across. For 1024×768 that is 460.00000000000006, and the offset of just
    // under 6 truncates to 5.
    QTest::newRow("1024 x 768, taller") << QSize(1024, 768) << "460.00000000000006"
                                        << "172.5" << QPoint(5, 0);
    QTest::newRow("400 x 800, taller") << QSize(400, 800) << "172.5"
                                       << "172.5" << QPoint(149, 0);
    // A 1×1 window is square, so the width is 345 and the offset is (472−345)/2 = 63.5, truncated
    // to 63.
    QTest::newRow("1 x 1, taller") << QSize(1, 1) << "345"
                                   << "172.5" << QPoint(63, 0);
    QTest::newRow("944 x 690, equal") << QSize(944, 690) << "472"
                                      << "172.5" << QPoint(0, 0);
    QTest::newRow("472 x 345, equal") << QSize(472, 345) << "472"
                                      << "172.5" << QPoint(0, 0);
}

void TestWindowProducer::updateRatioFitsToPresenter()
{
    QFETCH(QSize, presenter);
    QFETCH(QString, timeWidth);
    QFETCH(QString, timeHeight);
    QFETCH(QPoint, canvas);

    WindowProducer *window = stoppedProducer();
    ContainerView *mirror = window->ContainerProducer1()->ContainerView1();
    ContainerView *preview = window->ContainerProducer1()->ContainerPreview();
    QCOMPARE(mirror->size(), QSize(472, 345));
    resizePresenter(presenter.width(), presenter.height());

    // The second pass starts from the already fitted state and must give identical values, so
    // fitting may not build on its own previous result.
    for (int call = 0; call < 2; ++call) {
        window->UpdateRatio();
        QCOMPARE(digits(mirror->TimeWidth), timeWidth);
        QCOMPARE(digits(mirror->TimeHeight), timeHeight);
        QCOMPARE(digits(mirror->MessageHeight), timeHeight);
        QCOMPARE(mirror->CanvasTime()->pos(), canvas);
        QCOMPARE(digits(preview->TimeWidth), timeWidth);
        QCOMPARE(digits(preview->TimeHeight), timeHeight);
        QCOMPARE(digits(preview->MessageHeight), timeHeight);
        QCOMPARE(preview->CanvasTime()->pos(), canvas);
    }
}

void TestWindowProducer::updateRatioWithZeroSizeOnlyResets()
{
    WindowProducer *window = stoppedProducer();
    ContainerView *mirror = window->ContainerProducer1()->ContainerView1();
    ContainerView *preview = window->ContainerProducer1()->ContainerPreview();
    resizePresenter(1920, 1080);
    // Fitting first moves the canvas to (0, 39), so the later reset to (0, 0) proves it actually
    // moved back.
    window->UpdateRatio();
    QCOMPARE(mirror->CanvasTime()->pos(), QPoint(0, 39));

    // With zero width there is nothing to fit, so width goes to 0, both heights to half of 345,
    // and both canvases to the origin.
    mirror->resize(0, 345);
    window->UpdateRatio();
    QCOMPARE(mirror->TimeWidth, 0.0);
    QCOMPARE(mirror->TimeHeight, 172.5);
    QCOMPARE(mirror->MessageHeight, 172.5);
    QCOMPARE(mirror->CanvasTime()->pos(), QPoint(0, 0));
    QCOMPARE(preview->TimeWidth, 0.0);
    QCOMPARE(preview->TimeHeight, 172.5);
    QCOMPARE(preview->CanvasTime()->pos(), QPoint(0, 0));
}

void TestWindowProducer::updateRatioOpensAMissingPresenter()
{
    WindowProducer *window = stoppedProducer();
    ContainerView *mirror = window->ContainerProducer1()->ContainerView1();
    resizePresenter(400, 800);
    WindowPresenter::Instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No Presenter remains open after the flush.
    QCOMPARE(openWindows<WindowPresenter>().size(), 0);

    // UpdateRatio must open exactly one new Presenter and fit to its size, not to the 400×800 of
    // the one just closed.
    window->UpdateRatio();
    const QList<WindowPresenter *> open = openWindows<WindowPresenter>();
    QCOMPARE(open.size(), 1);
    // Fitted to the new window, not to the one that was closed.
    const WindowPresenter *presenter = open.first();
    QVERIFY(presenter->isVisible());
    QVERIFY(presenter->Width() != 400);
    // Time plus message height over width equals the new window's height over width.
    QVERIFY(qFuzzyCompare((mirror->TimeHeight + mirror->MessageHeight) / mirror->TimeWidth,
                          double(presenter->Height()) / double(presenter->Width())));
}

void TestWindowProducer::resizingTheWindowRefits()
{
    WindowProducer *window = stoppedProducer();
    ContainerView *mirror = window->ContainerProducer1()->ContainerView1();
    resizePresenter(1920, 1080);
    window->setWidth(1000);
    window->setHeight(600);
    // Resizing the window alone must trigger fitting. The mirror lands at 672×425, and
    // 672·1080/1920 = 378 gives halves of 189 and a canvas offset of (425−378)/2 = 23.5, truncated
    // to 23.
    QTRY_COMPARE(mirror->size(), QSize(672, 425));
    // The panels' own reset would leave half the height; the fitting keeps
    // the Presenter window's proportions.
    QCOMPARE(mirror->TimeWidth, 672.0);
    // Doubling the time height covers the message half as well.
    QVERIFY(qFuzzyCompare(2.0 * mirror->TimeHeight / mirror->TimeWidth, 1080.0 / 1920.0));
    QCOMPARE(mirror->CanvasTime()->pos(), QPoint(0, 23));
    // The preview receives the same fitting as the mirror.
    QCOMPARE(window->ContainerProducer1()->ContainerPreview()->TimeHeight, mirror->TimeHeight);
}

QTEST_MAIN(TestWindowProducer)
#include "tst_windowproducer.moc"
