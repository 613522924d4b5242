#include "display/ContainerView.h"
#include "support/pixels.h"
#include "support/testsupport.h"
#include "toolkit/graphics.h"

#include <QPainter>
#include <QtTest>
#include <memory>

namespace {

const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);
const QRgb blue = qRgb(0, 0, 255);
const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 128, 0);
const QRgb yellow = qRgb(255, 255, 0);

// A panel with areas of 400 × 150 on a canvas of the same size, not opened,
// so it keeps its class defaults. Shown, since only a shown panel moves its
// controls by their locks.
std::unique_ptr<ContainerView> panel(int width = 400, int height = 300)
{
    auto view = std::make_unique<ContainerView>();
    view->resize(width, height);
    view->show();
    view->TimeWidth = width;
    view->TimeHeight = height / 2.0;
    view->MessageHeight = height / 2.0;
    return view;
}

using Pixels::messageArea;
using Pixels::timeArea;

// What a grab shows where the paint leaves the canvas alone.
QRgb unpainted(const ContainerView &view)
{
    return view.palette().color(QPalette::Window).rgba();
}

// Shows a countdown text, so the time area doesn't depend on the clock.
void showCountdown(ContainerView &view, const QString &text)
{
    view.DisplayingTime = false;
    view.DisplayingCountdown = true;
    view.CountdownText = text;
}

} // namespace

class TestContainerView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    void init() { TestSupport::setNow(2026, 12, 12, 10, 0, 0); }

    void controlsAndLayout();
    void open_data();
    void open();
    void resizeResetsAreas();
    void flashRule_data();
    void flashRule();
    void flashStates();
    void refreshRepaints();

    void colours_data();
    void colours();
    void warningColour_data();
    void warningColour();
    void timeText_data();
    void timeText();
    void timeHidden();
    void previewFrame();
    void paintedArea();
    void timeFitted_data();
    void timeFitted();
    void messageLines_data();
    void messageLines();
    void shortMessageSize();
    void messageInsideItsArea_data();
    void messageInsideItsArea();
    void keptMessageLayout_data();
    void keptMessageLayout();
    void linesWithoutHeight();
    void emptyAreas();
};

void TestContainerView::controlsAndLayout()
{
    ContainerView view;
    QCOMPARE(view.size(), QSize(472, 344));
    view.show();
    const auto &all = view.controls().all();
    QCOMPARE(int(all.size()), 2);
    QCOMPARE(all[0], static_cast<ControlBase *>(view.CanvasTime()));
    QCOMPARE(all[1], static_cast<ControlBase *>(view.TimerFlashing()));

    Canvas *canvas = view.CanvasTime();
    QCOMPARE(canvas->geometry(), QRect(0, 0, 472, 344));
    QVERIFY(canvas->locks.Left && canvas->locks.Top && canvas->locks.Right && canvas->locks.Bottom);
    QCOMPARE(view.TimerFlashing()->Period(), 500);
    QCOMPARE(view.TimerFlashing()->Mode(), int(Timer::ModeOff));
    QVERIFY(!view.TimerFlashing()->isRunning());

    // The canvas follows the panel on every side.
    view.resize(600, 200);
    QCOMPARE(canvas->geometry(), QRect(0, 0, 600, 200));
}

void TestContainerView::open_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QDateTime>("stop");
    QTest::addColumn<double>("halfHeight");
    const QDate day(2026, 12, 12);
    QTest::newRow("10:17:42.5") << QDateTime(day, QTime(10, 17, 42, 500)) << QSize(472, 345)
                                << QDateTime(day, QTime(11, 17, 0)) << 172.5;
    QTest::newRow("across midnight") << QDateTime(day, QTime(23, 30, 59, 999)) << QSize(472, 344)
                                     << QDateTime(day.addDays(1), QTime(0, 30, 0)) << 172.0;
}

void TestContainerView::open()
{
    QFETCH(QDateTime, now);
    QFETCH(QSize, size);
    QFETCH(QDateTime, stop);
    QFETCH(double, halfHeight);
    TestSupport::setNow(now);

    ContainerView view;
    view.resize(size);
    view.ColorBackground = QStringLiteral("Gray");
    view.CanvasTime()->move(20, 30);
    view.raiseOpen();

    QCOMPARE(view.TimeStop->dateTime(), stop);
    QCOMPARE(view.TimeCurrent->dateTime(), now);
    QCOMPARE(view.TimeStart->dateTime(), now);
    QVERIFY(view.TimeCurrent != view.TimeStart);
    QCOMPARE(view.ColorTime, QStringLiteral("Blue"));
    QCOMPARE(view.ColorMessage, QStringLiteral("White"));
    QCOMPARE(view.ColorBackground, QStringLiteral("Gray"));
    QCOMPARE(view.TimeHeight, halfHeight);
    QCOMPARE(view.MessageHeight, halfHeight);
    QCOMPARE(view.TimeWidth, 472.0);
    QCOMPARE(view.CanvasTime()->pos(), QPoint(0, 0));
    // Set by the canvas's Open: the paint covers its area itself.
    QVERIFY(view.DoubleBuffer);
    QVERIFY(!view.EraseBackground);
}

void TestContainerView::resizeResetsAreas()
{
    ContainerView view;
    view.show();
    view.raiseOpen();
    // As a host fitting the areas would leave them.
    view.TimeWidth = 100;
    view.TimeHeight = view.MessageHeight = 40;
    view.CanvasTime()->move(30, 40);

    view.resize(800, 451);
    QCOMPARE(view.TimeHeight, 225.5);
    QCOMPARE(view.MessageHeight, 225.5);
    QCOMPARE(view.TimeWidth, 800.0);
    QCOMPARE(view.CanvasTime()->pos(), QPoint(0, 0));
}

void TestContainerView::flashRule_data()
{
    QTest::addColumn<bool>("flashing");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<qint64>("countdown");
    QTest::addColumn<bool>("runs");
    QTest::newRow("2 min, 120 s") << true << qint64(2) << qint64(120) << true;
    QTest::newRow("2 min, 121 s") << true << qint64(2) << qint64(121) << false;
    QTest::newRow("0 min, 0 s") << true << qint64(0) << qint64(0) << true;
    QTest::newRow("0 min, 1 s") << true << qint64(0) << qint64(1) << false;
    QTest::newRow("flashing off") << false << qint64(30) << qint64(0) << false;
}

void TestContainerView::flashRule()
{
    QFETCH(bool, flashing);
    QFETCH(qint64, minutes);
    QFETCH(qint64, countdown);
    QFETCH(bool, runs);

    ContainerView view;
    view.Flashing = flashing;
    view.warningflashingtime = minutes;
    view.Countdown = countdown;
    // In the hidden phase: the rule keeps it, switching off shows the text.
    view.timeVisible = false;
    view.TimeRefresh();
    QCOMPARE(view.TimerFlashing()->isRunning(), runs);
    QCOMPARE(view.TimerFlashing()->Mode(), runs ? int(Timer::ModeMultiple) : int(Timer::ModeOff));
    QCOMPARE(view.timeVisible, !runs);
}

void TestContainerView::flashStates()
{
    auto view = panel();
    showCountdown(*view, QStringLiteral("0:42"));
    view->Flashing = true;
    view->warningflashingtime = 1;
    view->Countdown = 42;
    CustomTimer *timer = view->TimerFlashing();

    view->TimeRefresh();
    QVERIFY(timer->isRunning());
    QVERIFY(view->timeVisible);
    QVERIFY(Pixels::count(Pixels::grab(*view), timeArea(*view), blue) > 0);

    emit timer->Action();
    QVERIFY(!view->timeVisible);
    QCOMPARE(Pixels::count(Pixels::grab(*view), timeArea(*view), blue), 0);

    // A refresh while the rule holds leaves the phase alone.
    view->TimeRefresh();
    QVERIFY(timer->isRunning());
    QVERIFY(!view->timeVisible);

    emit timer->Action();
    QVERIFY(view->timeVisible);
    emit timer->Action();
    QVERIFY(!view->timeVisible);

    view->Countdown = 61;
    view->TimeRefresh();
    QVERIFY(!timer->isRunning());
    QVERIFY(view->timeVisible);
}

void TestContainerView::refreshRepaints()
{
    ContainerView view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int paints = 0;
    connect(view.CanvasTime(), &Canvas::Paint, this, [&paints] { ++paints; });
    QTest::qWait(0);
    paints = 0;
    view.TimeRefresh();
    QTRY_VERIFY(paints > 0);

    paints = 0;
    emit view.TimerFlashing()->Action();
    QTRY_VERIFY(paints > 0);
}

void TestContainerView::colours_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QRgb>("backgroundRgb");
    QTest::addColumn<QRgb>("timeRgb");
    QTest::addColumn<QRgb>("messageRgb");
    QTest::newRow("class defaults") << ""
                                    << "&c0000ff"
                                    << "&cffffff" << black << blue << white;
    QTest::newRow("hex texts") << ""
                               << "&c000000"
                               << "&cffffff" << black << blue << white;
    QTest::newRow("names") << "Gray"
                           << "Fuschia"
                           << "Maroon" << qRgb(128, 128, 128) << qRgb(255, 0, 255) << qRgb(128, 0, 0);
    QTest::newRow("any case") << "aqua"
                              << "RED"
                              << "oLiVe" << qRgb(0, 255, 255) << red << qRgb(128, 128, 0);
    QTest::newRow("no names") << "Fuchsia"
                              << "Pink"
                              << "white " << black << blue << white;
}

void TestContainerView::colours()
{
    QFETCH(QString, background);
    QFETCH(QString, time);
    QFETCH(QString, message);
    QFETCH(QRgb, backgroundRgb);
    QFETCH(QRgb, timeRgb);
    QFETCH(QRgb, messageRgb);

    auto view = panel();
    view->ColorBackground = background;
    view->ColorTime = time;
    view->ColorMessage = message;
    // The clock, with no current time yet: the paint takes now.
    QVERIFY(!view->TimeCurrent);

    const QImage image = Pixels::grab(*view);
    QCOMPARE(QRgb(image.pixel(1, 1)), backgroundRgb | 0xff000000u);
    QCOMPARE(QRgb(image.pixel(399, 299)), backgroundRgb | 0xff000000u);
    QVERIFY(Pixels::count(image, timeArea(*view), timeRgb) > 200);
    QVERIFY(Pixels::count(image, messageArea(*view), messageRgb) > 200);
    QCOMPARE(Pixels::count(image, messageArea(*view), timeRgb), 0);
    QVERIFY(view->TimeCurrent);
    QCOMPARE(view->TimeCurrent->dateTime(), QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0)));
}

void TestContainerView::warningColour_data()
{
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("warningColor");
    QTest::addColumn<qint64>("countdown");
    QTest::addColumn<int>("pastStopSecs");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("300 s") << true << "Red" << qint64(300) << -300 << red;
    QTest::newRow("301 s") << true << "Red" << qint64(301) << -301 << green;
    QTest::newRow("overtime") << true << "Red" << qint64(7200) << 1 << red;
    QTest::newRow("the very instant") << true << "Red" << qint64(7200) << 0 << green;
    QTest::newRow("warning off") << false << "Red" << qint64(0) << 1 << green;
    QTest::newRow("empty warning colour") << true << "" << qint64(10) << -10 << blue;
    QTest::newRow("no colour name") << true << "Crimson" << qint64(10) << -10 << blue;
}

void TestContainerView::warningColour()
{
    QFETCH(bool, warning);
    QFETCH(QString, warningColor);
    QFETCH(qint64, countdown);
    QFETCH(int, pastStopSecs);
    QFETCH(QRgb, expected);

    auto view = panel();
    showCountdown(*view, QStringLiteral("88:88"));
    view->ColorTime = QStringLiteral("Green");
    view->warning = warning;
    view->warningcolor = warningColor;
    view->warningcolortime = 5;
    view->Countdown = countdown;
    view->TimeCurrent = Date::Now();
    view->TimeStop = *view->TimeCurrent - DateInterval{0, 0, 0, 0, 0, pastStopSecs, 0};

    const QImage image = Pixels::grab(*view);
    QVERIFY(Pixels::count(image, timeArea(*view), expected) > 200);
    for (QRgb other : {red, green, blue}) {
        if (other != expected)
            QCOMPARE(Pixels::count(image, timeArea(*view), other), 0);
    }
}

void TestContainerView::timeText_data()
{
    QTest::addColumn<bool>("time");
    QTest::addColumn<bool>("countdown");
    QTest::addColumn<qint64>("format");
    QTest::addColumn<int>("pastStopSecs");
    QTest::addColumn<QString>("drawn");
    // The clock reads 9:05:07 AM; the countdown text is "-0:42".
    QTest::newRow("clock wins") << true << true << qint64(1) << -42 << "9:05 AM";
    QTest::newRow("countdown") << false << true << qint64(1) << -42 << "-0:42";
    QTest::newRow("countdown gets no sign") << false << true << qint64(1) << 42 << "-0:42";
    QTest::newRow("neither") << false << false << qint64(1) << -42 << "";
    QTest::newRow("format 0") << true << false << qint64(0) << -42 << "9:05";
    QTest::newRow("format 2 as 1") << true << false << qint64(2) << -42 << "9:05 AM";
    QTest::newRow("format 3") << true << false << qint64(3) << -42 << "9:05:07 AM";
    QTest::newRow("format 7 as 3") << true << false << qint64(7) << -42 << "9:05:07 AM";
    QTest::newRow("format -1 as 3") << true << false << qint64(-1) << -42 << "9:05:07 AM";
    QTest::newRow("overtime sign") << true << false << qint64(0) << 1 << "-9:05";
    QTest::newRow("no sign at the instant") << true << false << qint64(0) << 0 << "9:05";
}

// The time area shows exactly what a panel showing the expected text as its
// countdown shows.
void TestContainerView::timeText()
{
    QFETCH(bool, time);
    QFETCH(bool, countdown);
    QFETCH(qint64, format);
    QFETCH(int, pastStopSecs);
    QFETCH(QString, drawn);

    TestSupport::setNow(2026, 12, 12, 9, 5, 7);
    auto view = panel();
    view->DisplayingTime = time;
    view->DisplayingCountdown = countdown;
    view->CountdownText = QStringLiteral("-0:42");
    view->format = format;
    view->TimeCurrent = Date::Now();
    view->TimeStop = *view->TimeCurrent - DateInterval{0, 0, 0, 0, 0, pastStopSecs, 0};

    auto reference = panel();
    showCountdown(*reference, drawn);

    const QImage image = Pixels::grab(*view);
    QCOMPARE(image, Pixels::grab(*reference));
    QCOMPARE(Pixels::count(image, timeArea(*view), blue) > 0, !drawn.isEmpty());
}

void TestContainerView::timeHidden()
{
    auto view = panel();
    view->timeVisible = false;
    view->preview = true;
    QVERIFY(!view->TimeCurrent);

    const QImage image = Pixels::grab(*view);
    const QRect inside = timeArea(*view).adjusted(4, 4, -4, 0);
    QCOMPARE(Pixels::count(image, inside, black), inside.width() * inside.height());
    QVERIFY(Pixels::count(image, messageArea(*view), white) > 200);
    QCOMPARE(QRgb(image.pixel(0, 0)), yellow);
    QVERIFY(!view->TimeCurrent);
}

void TestContainerView::previewFrame()
{
    // A canvas larger than the areas: the rest of it is not painted.
    auto view = panel(420, 320);
    view->TimeWidth = 400;
    view->TimeHeight = view->MessageHeight = 150;
    view->ColorBackground = QStringLiteral("Gray");
    view->preview = true;
    showCountdown(*view, QString());
    view->DisplayingMessage = false;

    const QRegion frame =
        QRegion(0, 0, 4, 300) + QRegion(0, 0, 400, 4) + QRegion(0, 296, 400, 4) + QRegion(396, 0, 4, 300);
    const QImage image = Pixels::grab(*view);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb expected = unpainted(*view);
            if (frame.contains(QPoint(x, y)))
                expected = yellow;
            else if (x < 400 && y < 300)
                expected = qRgb(128, 128, 128);
            if (QRgb(image.pixel(x, y)) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3").arg(x).arg(y).arg(image.pixel(x, y), 8, 16)));
        }
    }

    // Drawn last, over the texts.
    showCountdown(*view, QStringLiteral("88:88:88 PM"));
    view->DisplayingMessage = true;
    view->Message = QString(200, QLatin1Char('W'));
    const QImage withText = Pixels::grab(*view);
    for (const QRect &bar : frame)
        QCOMPARE(Pixels::count(withText, bar, yellow), bar.width() * bar.height());
}

void TestContainerView::paintedArea()
{
    auto view = panel(480, 210);
    view->TimeWidth = 472.9;
    view->TimeHeight = view->MessageHeight = 100.4;
    view->ColorBackground = QStringLiteral("Red");
    const QImage image = Pixels::grab(*view);
    QCOMPARE(QRgb(image.pixel(471, 5)), red);
    QCOMPARE(QRgb(image.pixel(472, 5)), unpainted(*view));
    QCOMPARE(QRgb(image.pixel(5, 199)), red);
    QCOMPARE(QRgb(image.pixel(5, 200)), unpainted(*view));
}

void TestContainerView::timeFitted_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("wide text") << QSize(472, 344) << "-88:88:88 PM";
    QTest::newRow("short text") << QSize(472, 344) << "8";
    QTest::newRow("tall narrow") << QSize(200, 900) << "12:34";
    QTest::newRow("4K") << QSize(3840, 2160) << "12 Minutes";
}

void TestContainerView::timeFitted()
{
    QFETCH(QSize, size);
    QFETCH(QString, text);
    auto view = panel(size.width(), size.height());
    showCountdown(*view, text);
    view->DisplayingMessage = false;

    const QRect ink = Pixels::inkBounds(Pixels::grab(*view), QRect(QPoint(0, 0), size), black);
    const double width = view->TimeWidth;
    const double height = view->TimeHeight;
    // Inside the time area and centred; either 95 % as wide as the area, or
    // as high as the area's height allows (digits and capitals then stand
    // about 40 % of it high).
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.top() > 0 && ink.bottom() < height);
    QVERIFY(ink.width() <= 0.95 * width + 2);
    QVERIFY(qAbs(ink.left() - (width - 1 - ink.right())) <= 0.02 * width + 4);
    QVERIFY(ink.width() >= 0.85 * width || ink.height() >= 0.35 * height);
}

void TestContainerView::messageLines_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("bands");
    QTest::newRow("default") << "Your Message Goes Here" << 1;
    QTest::newRow("three lines")
        << "Please wrap up your current point and move on to the questions from the audience now" << 3;
    // The message's own line breaks are drawn as blanks: every line stays
    // one line, centred, and none overlaps another.
    QTest::newRow("breaks as blanks") << "Line one\nLine two\r\nLine three\rLine four" << 2;
    QTest::newRow("five words, four breaks") << "Alpha\nBravo\nCharlie\nDelta\nEcho" << 1;
    QTest::newRow("a break inside a wrapped line")
        << "Welcome to the session\nPlease silence your phones\nQuestions at the end" << 3;
}

void TestContainerView::messageLines()
{
    QFETCH(QString, message);
    QFETCH(int, bands);
    auto view = panel(800, 600);
    showCountdown(*view, QString());
    view->Message = message;

    const QImage image = Pixels::grab(*view);
    const QList<QPair<int, int>> found = Pixels::inkBands(image, messageArea(*view), black);
    QCOMPARE(found.size(), bands);
    // The width is measured before the last scaling, which hinted text
    // follows only to a few pixels.
    const QRect ink = Pixels::inkBounds(image, messageArea(*view), black);
    QVERIFY(ink.width() <= 0.95 * 800 + 8);
    for (const auto &band : found) {
        const QRect line = Pixels::inkBounds(image, QRect(0, band.first, 800, band.second - band.first + 1), black);
        QVERIFY(qAbs(line.left() - (799 - line.right())) <= 20);
    }
}

void TestContainerView::shortMessageSize()
{
    // A tall message area: only the width limits these messages.
    auto heightOf = [](const QString &message) {
        auto view = panel(400, 800);
        showCountdown(*view, QString());
        view->Message = message;
        return Pixels::inkBounds(Pixels::grab(*view), messageArea(*view), black).height();
    };
    const int two = heightOf(QStringLiteral("HI"));
    QVERIFY(two > 10);
    // Under 15 characters all get the size of "Please Slow Down"; 15
    // capitals narrower than it get more.
    QCOMPARE(heightOf(QStringLiteral("HIHIHIHIHIHIHI")), two);
    QVERIFY(heightOf(QStringLiteral("HIHIHIHIHIHIHIH")) > two);
}

void TestContainerView::messageInsideItsArea_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("words");
    for (const QSize size : {QSize(520, 380), QSize(1920, 1080)}) {
        const auto row = [&](const char *name, const QString &message, int words) {
            QTest::addRow("%s, %dx%d", name, size.width(), size.height()) << message << size << words;
        };
        // Pasted from a spreadsheet or a table.
        row("tabs between columns", QStringLiteral("Speaker\tRoom\tTime\tTrack"), 4);
        row("ten tabs", QStringLiteral("Jane Doe") + QString(10, QLatin1Char('\t')) + QStringLiteral("Room 4"), 4);
        // Vertical tab, form feed, next line, paragraph separator.
        row("line breaks", QStringLiteral("Doors\vopen\fat\u0085nine\u2029sharp"), 5);
        // Zero-width space, word joiner, byte order mark, soft hyphen.
        row("zero-width characters", QStringLiteral("Zero\u200Bwidth\u2060join\uFEFFsoft\u00ADhyphen"), 1);
        // A family joined into one emoji by zero-width joiners; a Persian word
        // whose letters a zero-width non-joiner keeps apart.
        row("joiners",
            QStringLiteral("Family \U0001F468\u200D\U0001F469\u200D\U0001F467 \u0645\u06CC\u200C\u0631\u0648\u0645"),
            3);
        row("direction marks", QStringLiteral("Room\u200E 4\u200F to\u061C \u202Ahall\u202C \u2066B\u2069"), 5);
        // Each drawn as a box.
        row("control characters", QStringLiteral("Bell\u0007ring\u001Bescape\u007Fdelete\u0080c1\u009Fend"), 1);
        row("string terminator", QStringLiteral("Speaker: Jane\u009CRoom 4, Track B"), 5);
    }
    // Sizes at which "Name" ends just short of one of Qt's tab stops, which
    // lie a fixed number of pixels apart: there a tab would leave a gap
    // narrower than a blank's, or none.
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)})
        QTest::addRow("one tab, %dx%d", size.width(), size.height()) << QStringLiteral("Name\tRoom") << size << 2;
}

// Whatever characters a message holds, it is drawn inside its area: no ink
// on the area's left, right or bottom edge, and each word shows, apart from
// the next. A tab leaves a gap no narrower than a blank's.
void TestContainerView::messageInsideItsArea()
{
    QFETCH(QString, message);
    QFETCH(QSize, size);
    QFETCH(int, words);
    // The one line's ink, and its words.
    struct Line
    {
        QRect area;
        QRect ink;
        QList<QPair<int, int>> words;
    };
    const auto drawn = [&](const QString &text) {
        auto view = panel(size.width(), size.height());
        showCountdown(*view, QString());
        view->Message = text;
        const QImage image = Pixels::grab(*view);
        Line line;
        line.area = messageArea(*view);
        line.ink = Pixels::inkBounds(image, line.area, black);
        // Letters leave less than a quarter of the line's ink height between
        // them, a blank more than a third.
        line.words = Pixels::inkRuns(image, line.area, black, line.ink.height() * 3 / 10);
        return line;
    };
    const Line line = drawn(message);
    const QString where = QStringLiteral("message ink at (%1, %2) to (%3, %4) in (%5, %6) to (%7, %8)")
                              .arg(line.ink.left())
                              .arg(line.ink.top())
                              .arg(line.ink.right())
                              .arg(line.ink.bottom())
                              .arg(line.area.left())
                              .arg(line.area.top())
                              .arg(line.area.right())
                              .arg(line.area.bottom());
    QVERIFY2(!line.ink.isEmpty(), qPrintable(where));
    QVERIFY2(line.ink.left() > line.area.left() && line.ink.right() < line.area.right() &&
                 line.ink.bottom() < line.area.bottom(),
             qPrintable(where));
    QCOMPARE(line.words.size(), words);

    if (!message.contains(QLatin1Char('\t')))
        return;
    QString blanks = message;
    blanks.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const Line withBlanks = drawn(blanks);
    QCOMPARE(withBlanks.words.size(), words);
    // Each gap against the line's height, which follows the size.
    for (int i = 1; i < words; ++i) {
        const int gap = line.words.at(i).first - line.words.at(i - 1).second - 1;
        const int blankGap = withBlanks.words.at(i).first - withBlanks.words.at(i - 1).second - 1;
        QVERIFY2(gap * withBlanks.ink.height() >= blankGap * line.ink.height(),
                 qPrintable(QStringLiteral("gap %1 of %2 pixels in a line %3 high, %4 with blanks in one %5 high")
                                .arg(i)
                                .arg(gap)
                                .arg(line.ink.height())
                                .arg(blankGap)
                                .arg(withBlanks.ink.height())));
    }
}

void TestContainerView::keptMessageLayout_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("a message of the same length") << "message";
    QTest::newRow("time width") << "width";
    QTest::newRow("time height") << "timeHeight";
    QTest::newRow("message height") << "messageHeight";
    QTest::newRow("another paint device") << "device";
}

// A paint keeps the message's fitting for the next one; whatever changes,
// it draws what a panel that never painted draws.
void TestContainerView::keptMessageLayout()
{
    QFETCH(QString, change);
    const auto configure = [](ContainerView &view, const QString &message) {
        showCountdown(view, QStringLiteral("12:34"));
        view.Message = message;
    };
    const QString first = QStringLiteral("Please wrap up your current point and move on to the questions now");
    const QString second = QStringLiteral("Please take your seats, the next session starts in five minutes!!!");
    auto view = panel(800, 600);
    configure(*view, first);
    const QImage before = Pixels::grab(*view);

    auto fresh = panel(800, 600);
    configure(*fresh, first);
    int dotsPerMeter = 0;
    if (change == QLatin1String("message")) {
        QCOMPARE(second.size(), first.size());
        view->Message = fresh->Message = second;
    } else if (change == QLatin1String("width")) {
        view->TimeWidth = fresh->TimeWidth = 600;
    } else if (change == QLatin1String("timeHeight")) {
        view->TimeHeight = fresh->TimeHeight = 200;
    } else if (change == QLatin1String("messageHeight")) {
        view->MessageHeight = fresh->MessageHeight = 100;
    } else if (change == QLatin1String("device")) {
        // 144 dots per inch: the same points are other pixels.
        dotsPerMeter = 5669;
    }

    const auto paint = [&](ContainerView &panel) {
        if (!dotsPerMeter)
            return Pixels::grab(panel);
        QImage image(800, 600, QImage::Format_ARGB32);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        QPainter painter(&image);
        Graphics g(&painter, image.width(), image.height());
        panel.CanvasTime_Paint(panel.CanvasTime(), &g);
        return image;
    };
    // Qt's first drawing at a size new to the process can differ from its
    // later ones at a few edge pixels; a throwaway panel takes that turn.
    if (dotsPerMeter) {
        auto warm = panel(800, 600);
        configure(*warm, first);
        paint(*warm);
    }
    const QImage after = paint(*view);
    QCOMPARE(after, paint(*fresh));
    // Sizes follow the areas, so another device may show the same pixels.
    if (!dotsPerMeter)
        QCOMPARE(after == before, change == QLatin1String("nothing"));
}

// At a size where a line has no height Qt draws no ink, and the paint draws
// no line: a message of 100,000 characters leaves its area blank.
void TestContainerView::linesWithoutHeight()
{
    auto view = panel(800, 600);
    showCountdown(*view, QString());
    QString message;
    while (message.size() < 100000)
        message += QStringLiteral("Please wrap up your point and take questions ");
    view->Message = message;
    const QImage image = Pixels::grab(*view);
    QCOMPARE(Pixels::count(image, image.rect(), black), 800 * 600);

    // Drawn line by line as Qt draws them, they leave no ink either.
    QImage drawn(800, 600, QImage::Format_ARGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(18.0 * 0.8 * 300 / 100000);
    painter.setFont(font);
    for (int i = 0; i < 1000; ++i)
        painter.drawText(QPointF(i % 800, 450), message.mid(i * 30, 30));
    painter.end();
    QCOMPARE(drawn, image);
}

void TestContainerView::emptyAreas()
{
    auto view = panel(100, 100);
    view->TimeWidth = view->TimeHeight = view->MessageHeight = 0;
    const QImage image = Pixels::grab(*view);
    QCOMPARE(Pixels::inkBounds(image, image.rect(), unpainted(*view)), QRect());

    // Width only: no background, and no text at size 0.
    view->TimeWidth = 100;
    const QImage flat = Pixels::grab(*view);
    QCOMPARE(Pixels::inkBounds(flat, flat.rect(), unpainted(*view)), QRect());
}

QTEST_MAIN(TestContainerView)
#include "tst_containerview.moc"
