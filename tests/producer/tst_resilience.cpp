// The program on stage for a long time: huge messages, a clock that jumps,
// a day of ticks, a Presenter window closed by mistake.
#include "display/ColorNames.h"
#include "display/ContainerView.h"
#include "display/DisplayLayout.h"
#include "support/panelfixture.h"
#include "support/pixels.h"
#include "support/producertestcase.h"
#include "windows/WindowPresenter.h"
#include "windows/WindowProducer.h"

#include <QPointer>
#include <QtTest>

// GCC says it builds with AddressSanitizer one way, Clang another.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_FROM_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_FROM_SANITIZER
#endif
#endif

#if defined(HEAP_FROM_SANITIZER)
// The sanitizer's allocator counts what it holds; its header doesn't come
// with every compiler.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace PanelFixture;

namespace {

// Heap bytes in use; the sanitizer's allocator keeps its own count. -1 where
// the allocator gives no count.
qint64 heapInUse()
{
#if defined(HEAP_FROM_SANITIZER)
    return qint64(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    return qint64(mallinfo2().uordblks);
#else
    return -1;
#endif
}

// Pieces repeated up to the given number of characters.
QString repeated(const QStringList &pieces, qint64 characters)
{
    std::u32string text;
    for (qsizetype i = 0; qint64(text.size()) < characters; ++i)
        text += pieces.at(i % pieces.size()).toStdU32String();
    text.resize(size_t(characters));
    return QString::fromStdU32String(text);
}

bool showsBackground(WindowPresenter *presenter, QRgb colour)
{
    const QImage image = Pixels::grab(*presenter->ContainerView1());
    return !image.isNull() && image.pixel(2, 2) == (colour | 0xff000000u) &&
           image.pixel(image.width() - 3, image.height() - 3) == (colour | 0xff000000u);
}

} // namespace

class TestResilience : public ProducerTestCase
{
    Q_OBJECT
private slots:
    void hugeMessages_data();
    void hugeMessages();
    void clockJumps_data();
    void clockJumps();
    void aDayOfTicksKeepsItsMemory();
    void closedPresenterComesBack();
};

void TestResilience::hugeMessages_data()
{
    QTest::addColumn<QString>("message");
    constexpr qint64 size = 100000;
    QTest::newRow("words") << repeated(
        {QStringLiteral("Please wrap up your point "), QStringLiteral("and take questions ")}, size);
    QTest::newRow("one unbroken word") << QString(size, QLatin1Char('x'));
    QTest::newRow("emoji") << repeated(
        {QStringLiteral("Time's up 😀 "), QStringLiteral("👍🏽 "), QStringLiteral("⏰✓ ")}, size);
    QTest::newRow("right to left") << repeated(
        {QStringLiteral("שלום עולם "), QStringLiteral("مرحبا بالعالم "), QStringLiteral("12:00 ")}, size);
    QTest::newRow("line breaks of every platform")
        << repeated({QStringLiteral("Windows\r\n"), QStringLiteral("Unix\n"), QStringLiteral("classic Mac\r")}, size);
}

// The whole message reaches the displays and the store, and the displays go
// on ticking with it.
void TestResilience::hugeMessages()
{
    QFETCH(QString, message);
    WindowProducer *window = stoppedProducer();
    ContainerProducer *panel = window->ContainerProducer1();
    WindowPresenter *presenter = WindowPresenter::Instance();
    presenter->setWidth(1920);
    presenter->setHeight(1080);

    panel->TextAreaMessage()->setText(message);
    // The text area keeps every character; its line breaks are its own.
    QString typed = message;
    typed.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QCOMPARE(panel->TextAreaMessage()->Text(), typed);
    QCOMPARE(panel->ContainerPreview()->Message, typed);

    panel->PushButtonApply()->Push();
    QCOMPARE(panel->Message, typed);
    QCOMPARE(presenter->ContainerView1()->Message, typed);

    tickAndPaint();
    tickAndPaint();
    QCOMPARE(presenter->ContainerView1()->Message, typed);
    QVERIFY(showsBackground(presenter, QColor(Qt::black).rgb()));

    panel->PushButtonSave()->Push();
    closeWindows();
    WindowProducer *again = stoppedProducer();
    QCOMPARE(again->ContainerProducer1()->Message, typed);
    QCOMPARE(again->ContainerProducer1()->TextAreaMessage()->Text(), typed);
}

void TestResilience::clockJumps_data()
{
    QTest::addColumn<qint64>("jump");
    QTest::addColumn<QString>("countdown");
    QTest::addColumn<QString>("currentTime");
    // The end is 10:30 today; the clock stands at 10:00:01, and overtime
    // counts its minute up.
    QTest::newRow("back an hour") << qint64(-3600) << QStringLiteral("1:30") << QStringLiteral("9:00");
    QTest::newRow("forward a day") << qint64(24 * 3600) << QStringLiteral("-23:31") << QStringLiteral("10:00");
}

// Every tick starts from the clock as it reads: after a jump the displays
// show the new time and the countdown from it, at once.
void TestResilience::clockJumps()
{
    QFETCH(qint64, jump);
    QFETCH(QString, countdown);
    QFETCH(QString, currentTime);
    WindowProducer *window = stoppedProducer();
    ContainerProducer *panel = window->ContainerProducer1();
    panel->PopupMenuEndMinute()->setListIndex(30);
    panel->RadioButtonCountdown(0)->setValue(true);
    panel->PushButtonApply()->Push();
    tickAndPaint();
    QCOMPARE(panel->CountdownText, QStringLiteral("0:30"));

    tickAndPaint(jump * 1000);
    QCOMPARE(panel->CountdownText, countdown);
    QCOMPARE(panel->LabelCurrentTime1()->Text().trimmed(), currentTime);
    ContainerView *presented = WindowPresenter::Instance()->ContainerView1();
    QCOMPARE(presented->CountdownText, countdown);
    QCOMPARE(presented->TimeCurrent, window->TimeCurrent);
    QVERIFY(showsBackground(WindowPresenter::Instance(), QColor(Qt::black).rgb()));

    // And on from there.
    tickAndPaint();
    QCOMPARE(presented->TimeCurrent->SecondsFrom1970(), Date::Now()->SecondsFrom1970());
}

// A day on stage: the countdown runs out, goes into overtime and flashes,
// and the program holds no more memory at the end than after its first
// hour.
void TestResilience::aDayOfTicksKeepsItsMemory()
{
    WindowProducer *window = stoppedProducer();
    ContainerProducer *panel = window->ContainerProducer1();
    WindowPresenter *presenter = WindowPresenter::Instance();
    panel->PopupMenuDisplayFormat()->setListIndex(3); // seconds: a new text every tick
    panel->RadioButtonCountdown(0)->setValue(true);
    panel->CheckBoxWarningColor()->setValue(true);
    panel->CheckBoxWarningFlash()->setValue(true);
    panel->PushButtonApply()->Push();

    constexpr int hour = 3600;
    for (int i = 0; i < hour; ++i)
        tickAndPaint();
    const qint64 before = heapInUse();
    for (int i = 0; i < 23 * hour; ++i) {
        tickAndPaint();
        // The flash timer's own ticks, at their pace.
        if (i % 2 == 0)
            presenter->ContainerView1()->TimerFlashing_Action(presenter->ContainerView1()->TimerFlashing());
    }
    const qint64 after = heapInUse();
    QVERIFY(panel->CountdownText.startsWith(QLatin1Char('-')));
    QCOMPARE(presenter->ContainerView1()->TimeCurrent, window->TimeCurrent);
    if (before < 0)
        QSKIP("This platform's allocator gives no count of the heap in use");
    qInfo("heap in use after 1 h %lld bytes, after 24 h %lld bytes", before, after);
    QVERIFY2(after - before < 256 * 1024, qPrintable(QStringLiteral("grew by %1 bytes").arg(after - before)));
}

// Closed by the user, the Presenter window is back at the next tick, at its
// design size, showing what was applied.
void TestResilience::closedPresenterComesBack()
{
    WindowProducer *window = stoppedProducer();
    ContainerProducer *panel = window->ContainerProducer1();
    panel->PopupMenu2()->setListIndex(panel->PopupMenu2()->ListCount() - 1);
    const QString background = panel->PopupMenu2()->Text();
    panel->PushButtonApply()->Push();

    // A closed window goes away: hold it loosely.
    QPointer<WindowPresenter> first = WindowPresenter::Instance();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // As the window manager asks when the user closes it.
    QCoreApplication::postEvent(first->windowHandle(), new QCloseEvent);
    QTRY_VERIFY(!first || first->isClosed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    tickAndPaint();
    WindowPresenter *back = WindowPresenter::Instance();
    QVERIFY(back->isVisible());
    QCOMPARE(back->ContainerView1()->ColorBackground, background);
    QCOMPARE(back->ContainerView1()->TimeCurrent, window->TimeCurrent);
    QVERIFY(showsBackground(back, ColorNames::colorOf(background, ColorNames::fallbackBackground).rgb()));
}

QTEST_MAIN(TestResilience)
#include "tst_resilience.moc"
