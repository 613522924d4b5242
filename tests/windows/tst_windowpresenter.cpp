/*
 * Tests WindowPresenter, the singleton window whose ContainerView is filled from the Producer
 * window's view. init shows the singleton at 472 by 344 before each test and cleanup ends any
 * screen-size override, so each test starts from that size. The tests check its state when built
 * and after Open, that Update copies the mirror's content fields while keeping the presenter's own
 * layout, that maximising, a window-system maximise and the end of a resize set the time and
 * message areas from the window's size, and that the size events bring back a missing Producer
 * window.
 */
#include "display/ContainerView.h"
#include "display/DisplayAreas.h"
#include "producer/ContainerProducer.h"
#include "support/panelfixture.h"
#include "support/pixels.h"
#include "support/testsupport.h"
#include "toolkit/graphics.h"
#include "toolkit/screen.h"
#include "windows/WindowPresenter.h"
#include "windows/WindowProducer.h"

#include <QApplication>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {

// The Producer window's view, reached through its accessor, which builds the window again when
// none is open.
ContainerView *mirror()
{
    return WindowProducer::Instance()->ContainerProducer1()->ContainerView1();
}

void removeProducers()
{
    // Collected first: deleting a window takes its menus, top-level widgets
    // too, with it.
    QList<WindowProducer *> producers;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *w = qobject_cast<WindowProducer *>(top))
            producers.append(w);
    }
    // Every Producer window found is deleted, so the next accessor call has none to return.
    qDeleteAll(producers);
}

} // namespace

class TestWindowPresenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    void init();
    // An empty size is passed to end any override that maximize or maximizedByTheWindowSystem set.
    void cleanup() { Screen::overrideMainSize(QSize()); }

    void accessorAndDesign();
    void instanceValues();
    void update_data();
    void update();
    void maximize_data();
    void maximize();
    void maximizedByTheWindowSystem_data();
    void maximizedByTheWindowSystem();
    void resizeEnd_data();
    void resizeEnd();
    void sizeEventsReachProducer_data();
    void sizeEventsReachProducer();
};

// Runs before each test: returns the singleton to normal state at 472 by 344, the size that checks
// such as TimeHeight 172 and the restore in maximizedByTheWindowSystem rely on.
void TestWindowPresenter::init()
{
    WindowPresenter *w = WindowPresenter::Instance();
    w->showNormal();
    w->setWidth(472);
    w->setHeight(344);
}

void TestWindowPresenter::accessorAndDesign()
{
    WindowPresenter *w = WindowPresenter::Instance();
    // Each call to Instance returns the same object.
    QCOMPARE(WindowPresenter::Instance(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Presenter Window"));
    QCOMPARE(w->Width(), 472);
    QCOMPARE(w->Height(), 344);
    QCOMPARE(w->content()->minimumSize(), QSize(1, 1));
    QVERIFY(w->windowFlags() & Qt::WindowFullscreenButtonHint);
    QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!w->menuWidget());

    ContainerView *view = w->ContainerView1();
    QCOMPARE(view->objectName(), QStringLiteral("ContainerView1"));
    QCOMPARE(view->geometry(), QRect(0, 0, 472, 344));
    QVERIFY(view->locks.Left && view->locks.Top && view->locks.Right && view->locks.Bottom);
}

void TestWindowPresenter::instanceValues()
{
    // Built, not yet opened.
    auto w = std::make_unique<WindowPresenter>();
    const QRect screen = Screen::mainGeometry();
    // Centred on the main screen, allowing two pixels for rounding.
    QVERIFY((w->geometry().center() - screen.center()).manhattanLength() <= 2);

    ContainerView *view = w->ContainerView1();
    // Before Open the colours hold their raw "&c" values and every display flag is on.
    QCOMPARE(view->ColorTime, QStringLiteral("&c000000"));
    QCOMPARE(view->ColorBackground, QStringLiteral("&c000000"));
    QCOMPARE(view->ColorMessage, QStringLiteral("&cffffff"));
    QCOMPARE(view->Message, QStringLiteral("Your Message Goes Here"));
    QCOMPARE(view->TimeWidth, 0.0);
    QCOMPARE(view->TimeHeight, 0.0);
    QVERIFY(!view->preview);
    QVERIFY(view->timeVisible);
    QVERIFY(view->DisplayingTime && view->DisplayingCountdown && view->DisplayingMessage);

    // Its Open names the colours and sets the areas from the panel's size.
    w->show();
    w->runOpen();
    QCOMPARE(view->ColorTime, QStringLiteral("Blue"));
    QCOMPARE(view->ColorMessage, QStringLiteral("White"));
    QCOMPARE(view->ColorBackground, QStringLiteral("&c000000"));
    // 172 is half of 344, and the time area takes the full width of 472.
    QCOMPARE(view->TimeHeight, 172.0);
    QCOMPARE(view->TimeWidth, 472.0);
}

void TestWindowPresenter::update_data()
{
    QTest::addColumn<bool>("withDates");
    QTest::newRow("dates") << true;
    QTest::newRow("no dates") << false;
}

void TestWindowPresenter::update()
{
    QFETCH(bool, withDates);
    ContainerView *source = mirror();
    source->ColorBackground = QStringLiteral("Maroon");
    source->ColorTime = QStringLiteral("Lime");
    source->ColorMessage = QStringLiteral("Aqua");
    source->Countdown = 100;
    source->DisplayingCountdown = true;
    source->DisplayingMessage = false;
    source->DisplayingTime = false;
    source->Message = QStringLiteral("Mirror message");
    // With withDates false all three times are null, so copying null pointers is covered too.
    source->TimeCurrent = withDates ? Date::Now() : nullptr;
    source->TimeStart = withDates ? Date::Now() : nullptr;
    // TimeStop comes from its own call to Now plus an interval, so it is a different object from
    // TimeStart.
    source->TimeStop = withDates ? *Date::Now() + DateInterval{0, 0, 0, 0, 2, 0, 0} : nullptr;
    source->CountdownText = QStringLiteral("1:40");
    source->Flashing = true;
    source->warning = true;
    source->warningcolor = QStringLiteral("Yellow");
    source->warningcolortime = 1;
    source->warningflashingtime = 2;
    source->format = 3;
    // Not to be copied.
    source->TimeWidth = 11;
    source->TimeHeight = 12;
    source->MessageHeight = 13;
    source->MessageWidth = 14;
    source->timeVisible = false;
    source->preview = true;

    // The presenter's own layout fields are set to values unlike the mirror's 11 to 14, so any
    // copy of them would show.
    ContainerView *view = WindowPresenter::Instance()->ContainerView1();
    view->TimeWidth = 472;
    view->TimeHeight = 172;
    view->MessageHeight = 172;
    view->MessageWidth = 5;
    view->timeVisible = true;
    view->preview = false;

    WindowPresenter::Instance()->Update();

    QCOMPARE(view->ColorBackground, source->ColorBackground);
    QCOMPARE(view->ColorTime, source->ColorTime);
    QCOMPARE(view->ColorMessage, source->ColorMessage);
    QCOMPARE(view->Countdown, source->Countdown);
    QCOMPARE(view->DisplayingCountdown, source->DisplayingCountdown);
    QCOMPARE(view->DisplayingMessage, source->DisplayingMessage);
    QCOMPARE(view->DisplayingTime, source->DisplayingTime);
    QCOMPARE(view->Message, source->Message);
    QCOMPARE(view->TimeCurrent, source->TimeCurrent); // the same objects
    QCOMPARE(view->TimeStart, source->TimeStart);
    QCOMPARE(view->TimeStop, source->TimeStop);
    QCOMPARE(view->CountdownText, source->CountdownText);
    QCOMPARE(view->Flashing, source->Flashing);
    QCOMPARE(view->warning, source->warning);
    QCOMPARE(view->warningcolor, source->warningcolor);
    QCOMPARE(view->warningcolortime, source->warningcolortime);
    QCOMPARE(view->warningflashingtime, source->warningflashingtime);
    QCOMPARE(view->format, source->format);

    // The layout fields keep the presenter's values, not the mirror's.
    QCOMPARE(view->TimeWidth, 472.0);
    QCOMPARE(view->TimeHeight, 172.0);
    QCOMPARE(view->MessageHeight, 172.0);
    QCOMPARE(view->MessageWidth, 5.0);
    QVERIFY(view->timeVisible);
    QVERIFY(!view->preview);

    // Refreshed by the copied flash warning: 100 s is within 2 minutes.
    QVERIFY(view->TimerFlashing()->isRunning());

    // Drawn at its own size in the mirror's colours, without the frame.
    const QImage image = Pixels::grab(*view);
    // Maroon is (128, 0, 0); both corners show it, so the background is painted edge to edge.
    QCOMPARE(image.size(), QSize(472, 344));
    QCOMPARE(QRgb(image.pixel(0, 0)), qRgb(128, 0, 0));
    QCOMPARE(QRgb(image.pixel(471, 343)), qRgb(128, 0, 0));
    // Lime pixels in the top 172 rows, the time area, show the countdown drawn in the copied
    // ColorTime.
    QVERIFY(Pixels::count(image, QRect(0, 0, 472, 172), qRgb(0, 255, 0)) > 200);
    // Stops the flash timer so it does not keep running into the next test.
    view->TimerFlashing()->setMode(Timer::ModeOff);
}

void TestWindowPresenter::maximize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("half");
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 540.0;
    // An odd height gives a half that is not whole, 1081 / 2 = 540.5, and the areas hold it as a
    // double.
    QTest::newRow("odd height") << QSize(1366, 1081) << 540.5;
}

void TestWindowPresenter::maximize()
{
    QFETCH(QSize, screen);
    QFETCH(double, half);
    // Event_Maximize sizes the window to this screen size, not the real screen's.
    Screen::overrideMainSize(screen);
    WindowPresenter *w = WindowPresenter::Instance();
    ContainerView *view = w->ContainerView1();
    view->ColorBackground = QStringLiteral("Purple");

    w->Event_Maximize();

    QCOMPARE(QSize(w->Width(), w->Height()), screen);
    QCOMPARE(view->size(), screen);
    QCOMPARE(view->CanvasTime()->size(), screen);
    QCOMPARE(view->TimeHeight, half);
    QCOMPARE(view->MessageHeight, half);
    QCOMPARE(view->TimeWidth, double(screen.width()));

    // The whole screen is painted.
    const QImage image = Pixels::grab(*view);
    QCOMPARE(image.size(), screen);
    // Purple is (128, 0, 128); finding it in the bottom-right pixel shows the paint reaches the
    // far corner of the screen size.
    QCOMPARE(QRgb(image.pixel(screen.width() - 1, screen.height() - 1)), qRgb(128, 0, 128));
}

void TestWindowPresenter::maximizedByTheWindowSystem_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximised") << Qt::WindowMaximized;
    // Full screen has no frame: the window system's own change says that it
    // holds the size.
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

// A window system that maximises a window in its frame, or makes it full
// screen, holds it at a size of its own: the window stays at that size, the
// display follows it and is never painted for another, and restoring gives
// back the size it had.
void TestWindowPresenter::maximizedByTheWindowSystem()
{
    QFETCH(Qt::WindowState, state);
    Screen::overrideMainSize(QSize(1920, 1080));
    WindowPresenter *w = WindowPresenter::Instance();
    ContainerView *view = w->ContainerView1();
    // The test needs a window system that draws frames; without one it fails with this message.
    QVERIFY2(!w->windowHandle()->frameMargins().isNull(), "the window system frames its windows");
    // Waiting for exposure lets real paints reach the watcher below.
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // Every paint of the display is for a size the window has.
    QStringList wrongPaints;
    int paints = 0;
    // A local QObject is the receiver, so the connection ends when this test returns.
    const QObject watching;
    connect(view->CanvasTime(), &Canvas::Paint, &watching, [&] {
        ++paints;
        // The canvas rectangle in the content widget's coordinates, to compare with the content's
        // own rectangle.
        const QRect canvas(view->CanvasTime()->mapTo(w->content(), QPoint(0, 0)), view->CanvasTime()->size());
        // A paint is wrong if the canvas sticks out of the content, or the areas are wider or
        // taller than the window, with one pixel of slack on the summed heights.
        if (!w->content()->rect().contains(canvas) || view->TimeWidth > w->Width() ||
            view->TimeHeight + view->MessageHeight > w->Height() + 1)
            wrongPaints << QStringLiteral("%1x%2 painted in %3x%4")
                               .arg(canvas.width())
                               .arg(canvas.height())
                               .arg(w->Width())
                               .arg(w->Height());
    });

    // Maximised goes through showMaximized, full screen sets the state on the window handle
    // directly.
    if (state == Qt::WindowMaximized)
        w->showMaximized();
    else
        w->windowHandle()->setWindowStates(state);
    // A paint before the window system's size has come, as when the part of
    // the window that another one hid is shown with the new state.
    w->repaint();
    // QTRY waits until the window system has delivered the new size.
    QTRY_VERIFY(w->Width() > 472);
    QTRY_VERIFY(w->windowState() & state);
    // The handler's sizes and the window system's answer have both come.
    QTRY_COMPARE(view->size(), QSize(w->Width(), w->Height()));
    const QSize held(w->Width(), w->Height());
    // The held size differs from the overridden 1920 by 1080, showing that the window system's
    // size, not the screen's, is the one kept.
    QVERIFY(held != QSize(1920, 1080));
    QCOMPARE(view->CanvasTime()->size(), held);
    QTRY_COMPARE(view->TimeHeight, held.height() / 2.0);
    QCOMPARE(view->MessageHeight, held.height() / 2.0);
    QCOMPARE(view->TimeWidth, double(held.width()));
    // The mirror's areas are fitted to the presenter's held size, not to its own.
    const DisplayAreas fitted = DisplayAreas::fittedToPresenter(mirror()->size(), held);
    QCOMPARE(mirror()->TimeHeight, fitted.timeHeight);
    QCOMPARE(mirror()->TimeWidth, fitted.timeWidth);
    QCOMPARE(mirror()->CanvasTime()->pos(), QPoint(fitted.canvasLeft, fitted.canvasTop));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A repaint after exposure makes sure at least one paint was watched.
    w->repaint();
    QVERIFY(paints > 0);

    w->showNormal();
    // Restoring gives back the 472 by 344 that init set.
    QTRY_COMPARE(QSize(w->Width(), w->Height()), QSize(472, 344));
    QCOMPARE(view->size(), QSize(472, 344));
    QCOMPARE(view->CanvasTime()->size(), QSize(472, 344));
    QTRY_COMPARE(view->TimeHeight, 172.0);
    // Every watched paint, including the early one, was for a size the window had.
    QCOMPARE(wrongPaints, QStringList());
}

void TestWindowPresenter::resizeEnd_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("half");
    // 451 / 2 = 225.5, another half that is not whole.
    QTest::newRow("800 x 451") << QSize(800, 451) << 225.5;
    // The smallest size, which gives areas of 0.5.
    QTest::newRow("1 x 1") << QSize(1, 1) << 0.5;
}

void TestWindowPresenter::resizeEnd()
{
    QFETCH(QSize, size);
    QFETCH(double, half);
    WindowPresenter *w = WindowPresenter::Instance();
    ContainerView *view = w->ContainerView1();

    w->setWidth(size.width());
    w->setHeight(size.height());
    QCOMPARE(QSize(w->Width(), w->Height()), size);
    // As a fitting would leave them; the end of the resize sets them again.
    view->TimeHeight = view->MessageHeight = view->TimeWidth = 1;
    view->CanvasTime()->move(5, 6);
    // While the size changes, the window leaves the areas alone.
    w->Event_Resizing();
    QCOMPARE(view->TimeHeight, 1.0);

    // The areas come later without any further call, so QTRY waits for them.
    QTRY_COMPARE(view->TimeHeight, half);
    QCOMPARE(view->MessageHeight, half);
    QCOMPARE(view->TimeWidth, double(size.width()));
    QCOMPARE(view->CanvasTime()->pos(), QPoint(0, 0));

    // The window's size, not the panel's.
    view->resize(300, 200);
    view->CanvasTime()->move(5, 6);
    w->Event_Resized();
    QCOMPARE(view->TimeHeight, half);
    QCOMPARE(view->TimeWidth, double(size.width()));
    QCOMPARE(view->CanvasTime()->pos(), QPoint(0, 0));
}

void TestWindowPresenter::sizeEventsReachProducer_data()
{
    QTest::addColumn<int>("event");
    // Each number picks one of the three handlers in the chain below.
    QTest::newRow("maximize") << 0;
    QTest::newRow("resizing") << 1;
    QTest::newRow("resized") << 2;
}

// The Producer window is reached through its accessor, so it comes back
// when it is missing.
void TestWindowPresenter::sizeEventsReachProducer()
{
    QFETCH(int, event);
    WindowPresenter *w = WindowPresenter::Instance();
    removeProducers();
    // No Producer window is open before the event.
    QCOMPARE(PanelFixture::openWindows<WindowProducer>().size(), 0);
    if (event == 0)
        w->Event_Maximize();
    else if (event == 1)
        w->Event_Resizing();
    else
        w->Event_Resized();
    // The event brought back exactly one Producer window.
    QCOMPARE(PanelFixture::openWindows<WindowProducer>().size(), 1);
}

QTEST_MAIN(TestWindowPresenter)
#include "tst_windowpresenter.moc"
