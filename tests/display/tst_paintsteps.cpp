// The display's paint against a drawing of its own, done step by step with
// plain QPainter calls and Qt's font metrics, compared pixel for pixel.
#include "display/ContainerView.h"
#include "support/longmessages.h"
#include "support/pixels.h"
#include "support/testsupport.h"
#include "toolkit/date.h"
#include "toolkit/glyphimages.h"
#include "toolkit/graphics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// What the paint reads of a panel.
struct Fields
{
    double timeWidth = 0;
    double timeHeight = 0;
    double messageHeight = 0;
    QString colorBackground = QStringLiteral("Black");
    QString colorTime = QStringLiteral("Blue");
    QString colorMessage = QStringLiteral("White");
    QDateTime timeCurrent;
    QDateTime timeStop;
    bool warning = false;
    qint64 warningcolortime = 0;
    QString warningcolor;
    qint64 countdown = 0;
    bool timeVisible = true;
    bool displayingCountdown = false;
    QString countdownText;
    bool displayingTime = true;
    qint64 format = 0;
    bool displayingMessage = true;
    QString message = QStringLiteral("Your Message Goes Here");
    bool preview = false;
};

QColor colourOf(const QString &name, const QColor &fallback)
{
    static const QList<QPair<QString, QColor>> names{
        {"Gray", QColor(128, 128, 128)},  {"White", QColor(255, 255, 255)}, {"Black", QColor(0, 0, 0)},
        {"Red", QColor(255, 0, 0)},       {"Yellow", QColor(255, 255, 0)},  {"Green", QColor(0, 128, 0)},
        {"Lime", QColor(0, 255, 0)},      {"Blue", QColor(0, 0, 255)},      {"Purple", QColor(128, 0, 128)},
        {"Fuschia", QColor(255, 0, 255)}, {"Olive", QColor(128, 128, 0)},   {"Aqua", QColor(0, 255, 255)},
        {"Maroon", QColor(128, 0, 0)}};
    for (const auto &[n, colour] : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return colour;
    }
    return fallback;
}

int trunc(double v)
{
    return int(std::trunc(v));
}

qint64 len(const QString &s)
{
    return qint64(s.toStdU32String().size());
}

// The drawing context of the steps: a font by name and point size on the
// image's resolution, and the text operations the steps name.
class Steps
{
public:
    explicit Steps(QImage &image) : m_image(image), m_painter(&image) {}

    float size = 18.0f;
    QColor colour;

    QFont font() const
    {
        QFont f(QStringLiteral("Helvetica"));
        f.setPointSizeF(size);
        f.setBold(false);
        f.setItalic(false);
        return f;
    }
    // Text height for a wrap width, whole pixels.
    int height(const QString &text, int wrapWidth) const
    {
        if (size <= 0)
            return 0;
        const QFontMetricsF m(font(), &m_image);
        return int(std::ceil(m.boundingRect(QRectF(0, 0, wrapWidth, 1e9), Qt::TextWordWrap, text).height()));
    }
    int lineHeight() const { return height(QStringLiteral("A"), 15000); }
    double width(const QString &text) const
    {
        return size <= 0 ? 0.0 : QFontMetricsF(font(), &m_image).horizontalAdvance(text);
    }
    // How far the font reaches above and below a baseline.
    double ascent() const { return size <= 0 ? 0.0 : QFontMetricsF(font(), &m_image).ascent(); }
    double descent() const { return size <= 0 ? 0.0 : QFontMetricsF(font(), &m_image).descent(); }
    void fill(int left, int top, int w, int h)
    {
        if (w > 0 && h > 0)
            m_painter.fillRect(left, top, w, h, colour);
    }
    void draw(const QString &text, int x, int y)
    {
        if (size <= 0)
            return;
        m_painter.setFont(font());
        m_painter.setPen(colour);
        m_painter.drawText(QPointF(x, y), text);
    }

private:
    QImage &m_image;
    QPainter m_painter;
};

QString mediumTime(const QTime &t)
{
    // The locale's long time without its zone.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale().toString(t, format.simplified());
}

// A line of the message as drawn: each of its own line breaks a blank, the
// line separator too.
QString oneLine(QString line)
{
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QChar(0x2028), QLatin1Char(' '));
    return line;
}

// Paints the steps; gives how far the message's lines were moved from
// where the line count of step 15 puts them (0: not at all).
int paintSteps(const Fields &f, QImage &image)
{
    int moved = 0;
    Steps g(image);
    const double TW = f.timeWidth;
    const double TH = f.timeHeight;
    const double MH = f.messageHeight;

    // 1
    g.colour = colourOf(f.colorBackground, QColor(0, 0, 0));
    g.fill(0, 0, trunc(TW), trunc(2 * TH));
    // 2
    const bool overtime = f.timeStop.isValid() && f.timeCurrent.isValid() && f.timeCurrent > f.timeStop;
    // 3
    QString timeColour = f.colorTime;
    if (f.warning && (double(f.warningcolortime) >= double(f.countdown) / 60.0 || overtime))
        timeColour = f.warningcolor;
    // 4
    if (f.timeVisible) {
        // 5
        g.colour = colourOf(timeColour, QColor(0, 0, 255));
        // 6
        QString text;
        if (f.displayingCountdown)
            text = f.countdownText;
        if (f.displayingTime) {
            const QTime t = f.timeCurrent.time();
            const QString shortTime = QLocale().toString(t, QLocale::ShortFormat);
            if (f.format == 0)
                text = shortTime.left(5).trimmed();
            else if (f.format == 1 || f.format == 2)
                text = shortTime;
            else
                text = mediumTime(t);
            if (overtime)
                text = QLatin1Char('-') + text;
        }
        // 7
        g.size = 18.0f;
        // 8
        QString measure = text;
        measure.replace(QLatin1Char('1'), QLatin1Char('0'));
        const int h = g.lineHeight();
        g.size = float(double(g.size) * (0.75 * TH / h));
        const double r = 0.95 * TW / g.width(measure);
        if (r < 1)
            g.size = float(double(g.size) * r);
        // 9
        const double w = g.width(measure);
        g.draw(text, trunc((TW - w) / 2), trunc((g.lineHeight() + TH) / 2));
    }
    // 10
    if (f.displayingMessage) {
        // 11
        g.colour = colourOf(f.colorMessage, QColor(255, 255, 255));
        g.size = 18.0f;
        qint64 B = g.lineHeight();
        // 12
        QString M = f.message;
        const qsizetype firstBreak = M.indexOf(QLatin1Char('\n'));
        if (firstBreak >= 0)
            M.replace(firstBreak, 1, QLatin1Char(' '));
        const std::u32string chars = M.toStdU32String();
        std::u32string rest = chars;
        QStringList lines;
        QString joined;
        while (rest.size() > 30) {
            const size_t p = rest.find(U' ', 29) + 1; // 1-based, 0 when none
            if (p == 0)
                break;
            const QString line = QString::fromStdU32String(rest.substr(0, p - 1));
            joined += line + QLatin1Char('\n');
            lines.append(line);
            rest = rest.substr(p);
            B = qint64(std::trunc(g.lineHeight() * 1.5 + double(B)));
        }
        joined += QString::fromStdU32String(rest);
        lines.append(QString::fromStdU32String(rest));
        // 13
        g.size = float(double(g.size) * (0.8 * MH / double(B)));
        // 14
        double w = 0;
        for (const QString &line : lines)
            w = std::max(w, g.width(oneLine(line)));
        if (len(joined) < 15)
            w = std::max(w, g.width(QStringLiteral("Please Slow Down")));
        const double r = 0.95 * TW / w;
        if (r < 1)
            g.size = float(double(g.size) * r);
        // 15
        const qint64 n = len(f.message) / 30;
        const int L = g.lineHeight();
        const auto baseline = [&](qsizetype i) { return trunc(double(i * L) * 1.5 + (MH - double(L * n)) / 2 + TH); };
        // The block's reach, from the font's ascent above the first line to
        // its descent below the last, brought inside the message area by
        // whole pixels; where it can't be, it starts below the time area.
        const double top = baseline(0) - g.ascent();
        const double bottom = baseline(lines.size() - 1) + g.descent();
        if (bottom > TH + MH)
            moved = -int(std::ceil(bottom - (TH + MH)));
        if (top + moved < TH)
            moved = int(std::ceil(TH - top));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = oneLine(lines.at(i));
            const double lw = g.width(line);
            g.draw(line, trunc((TW - lw) / 2), baseline(i) + moved);
        }
    }
    // 16
    if (f.preview) {
        g.colour = QColor(255, 255, 0);
        g.fill(0, 0, 4, trunc(2 * TH));
        g.fill(0, 0, trunc(TW), 4);
        g.fill(0, trunc(2 * TH - 4), trunc(TW), 4);
        g.fill(trunc(TW - 4), 0, 4, trunc(2 * TH));
    }
    return moved;
}

DatePtr dateOf(const QDateTime &dt)
{
    return dt.isValid() ? Date::fromDateTime(dt) : nullptr;
}

const QDateTime nineOhFive(QDate(2026, 12, 12), QTime(9, 5, 7));

} // namespace

Q_DECLARE_METATYPE(Fields)

class TestPaintSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    void sameAsTheSteps_data();
    void sameAsTheSteps();
    void longMessagesInkInsideTheirArea_data();
    void longMessagesInkInsideTheirArea();
};

void TestPaintSteps::sameAsTheSteps_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QSize>("canvas");
    // 0: the canvas on screen; else an image of this many dots per inch.
    QTest::addColumn<int>("dpi");
    // The message's lines, where the line count of step 15 puts them, lie
    // inside the message area: they are drawn just there.
    QTest::addColumn<bool>("placedWell");

    Fields clock;
    clock.timeWidth = 320;
    clock.timeHeight = clock.messageHeight = 80;
    clock.timeCurrent = nineOhFive;
    clock.timeStop = nineOhFive.addSecs(3600);
    clock.countdown = 3600;
    for (const qint64 format : {0, 1, 3, -1}) {
        Fields f = clock;
        f.format = format;
        QTest::addRow("clock format %lld", format) << f << QSize(320, 160) << 0 << true;
    }

    Fields over = clock;
    over.timeStop = nineOhFive.addSecs(-42);
    over.countdown = 42;
    over.warning = true;
    over.warningcolortime = 0;
    over.warningcolor = QStringLiteral("Red");
    over.colorBackground = QStringLiteral("Gray");
    QTest::newRow("overtime in the warning colour") << over << QSize(320, 160) << 0 << true;

    Fields countdown = clock;
    countdown.displayingTime = false;
    countdown.displayingCountdown = true;
    countdown.countdownText = QStringLiteral("12 Minutes");
    countdown.message =
        QStringLiteral("Please wrap up your current point and move on to the questions from the audience now");
    QTest::newRow("countdown, three lines") << countdown << QSize(320, 160) << 0 << true;
    // A line height of 21 pixels: the block height is truncated on every
    // line. The area is wide enough for its height to decide the size, and
    // 83 rather than 85 pixels of block give a size a pixel larger.
    countdown.timeWidth = 480;
    countdown.timeHeight = countdown.messageHeight = 78.5;
    QTest::newRow("three lines at 72 dpi") << countdown << QSize(480, 160) << 72 << true;

    Fields breaks = clock;
    breaks.message = QStringLiteral("Welcome to the session\nPlease silence your phones\nQuestions at the end");
    QTest::newRow("a second line break") << breaks << QSize(320, 160) << 0 << true;
    breaks.message = QStringLiteral("Alpha\nBravo\nCharlie\r\nDelta\rEcho");
    QTest::newRow("breaks of every kind") << breaks << QSize(320, 160) << 0 << true;

    // A line separator, from pasted text or a stored message, drawn as a
    // blank.
    Fields separator = clock;
    separator.message = QStringLiteral("Doors open at 9\u2028Coffee first");
    QTest::newRow("a line separator") << separator << QSize(320, 160) << 0 << true;

    // 40 lines of 29 characters. With each line's height rounded up to
    // whole pixels they can't all fit: they start just below the time area,
    // and the last run off the canvas.
    Fields off = clock;
    off.message.clear();
    for (int i = 0; i < 40; ++i)
        off.message += QStringLiteral("Line %1 of a long message xyz ").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("lines off the canvas") << off << QSize(320, 160) << 0 << false;

    // Far fewer lines than the line count makes of them, drawn over the
    // clock where it puts them; and more lines than it assumes. The time
    // text is hidden in these rows and the next: they are about the
    // message.
    Fields messageOnly = clock;
    messageOnly.timeVisible = false;
    for (const QSize size : {QSize(1920, 1080), QSize(472, 344)}) {
        Fields addresses = messageOnly;
        addresses.timeWidth = size.width();
        addresses.timeHeight = addresses.messageHeight = size.height() / 2.0;
        addresses.message = LongMessages::addressList();
        QTest::addRow("address list, %dx%d", size.width(), size.height()) << addresses << size << 0 << false;
    }
    Fields words = messageOnly;
    words.timeWidth = 1920;
    words.timeHeight = words.messageHeight = 540;
    words.message = LongMessages::ordinaryWords();
    QTest::newRow("ordinary words, 1920x1080") << words << QSize(1920, 1080) << 0 << false;

    // Messages whose lines the line count already puts inside the message
    // area, at the sizes of common screens and of the Presenter window as
    // it first opens.
    const QStringList wellPlaced{
        QStringLiteral("Your Message Goes Here"),
        QStringLiteral("Hi"),
        QStringLiteral("Please wrap up your current point and move on"),
        QStringLiteral("Please wrap up your current point and move on to the questions from the audience now"),
        QStringLiteral("\u00C9g \u00DD\u00FD \u00C7 qpj"),
        QStringLiteral("Please wrap up your point and take questions ").repeated(3),
        // Short, and wider than the stand-in.
        QStringLiteral("本日の講演は十時に終わります"),
        QStringLiteral("발표시간이거의끝났습니다"),
        QStringLiteral("WWWWWWWWWWWWWW"),
    };
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 1024), QSize(472, 344)}) {
        for (const QString &message : wellPlaced) {
            Fields f = messageOnly;
            f.timeWidth = size.width();
            f.timeHeight = f.messageHeight = size.height() / 2.0;
            f.message = message;
            QTest::addRow("placed well, %dx%d, %lld characters", size.width(), size.height(), qint64(message.size()))
                << f << size << 0 << true;
        }
    }
    // Narrow enough for the width to make the lines small.
    Fields narrowWords = words;
    narrowWords.timeWidth = 472;
    narrowWords.timeHeight = narrowWords.messageHeight = 172;
    QTest::newRow("placed well, ordinary words, 472x344") << narrowWords << QSize(472, 344) << 0 << true;

    // So many lines that they have no height at the size that fits them.
    Fields crowded = clock;
    crowded.message = QStringLiteral("Please wrap up your point and take questions ").repeated(450);
    QTest::newRow("lines without height") << crowded << QSize(320, 160) << 0 << true;

    // Lines a few pixels high, whose height rounds up beyond what the size
    // that fits them gives: they run past the bottom edge, and the tops of a
    // line whose baseline lies below it show on its last row.
    Fields pastTheEdge = clock;
    pastTheEdge.message = LongMessages::linesOfOneWord(14);
    QTest::newRow("lines past the bottom edge") << pastTheEdge << QSize(320, 160) << 0 << false;

    Fields odd = clock;
    odd.timeWidth = 472.9;
    odd.timeHeight = odd.messageHeight = 80.4;
    odd.preview = true;
    odd.colorBackground = QStringLiteral("Maroon");
    QTest::newRow("time width 472.9, preview frame") << odd << QSize(480, 170) << 0 << true;

    Fields tiny = clock;
    tiny.timeWidth = 48;
    tiny.timeHeight = tiny.messageHeight = 17.5;
    tiny.format = 3;
    QTest::newRow("tiny panel") << tiny << QSize(48, 35) << 0 << true;

    // Big text, which Graphics draws from its glyph images, and a message
    // big enough for some of them too.
    Fields big = countdown;
    big.timeWidth = 1280;
    big.timeHeight = big.messageHeight = 360;
    big.countdownText = QStringLiteral("-1:05:42");
    big.message = QStringLiteral("Please wrap up\nQuestions next");
    QTest::newRow("big countdown and message") << big << QSize(1280, 720) << 0 << true;
    big.displayingTime = true;
    big.format = 3;
    QTest::newRow("big clock at 72 dpi") << big << QSize(1280, 720) << 72 << true;

    Fields hidden = breaks;
    hidden.timeVisible = false;
    hidden.preview = true;
    QTest::newRow("time hidden, preview frame") << hidden << QSize(320, 160) << 0 << true;
}

void TestPaintSteps::sameAsTheSteps()
{
    QFETCH(Fields, fields);
    QFETCH(QSize, canvas);
    QFETCH(int, dpi);
    QFETCH(bool, placedWell);

    ContainerView view;
    view.resize(canvas);
    view.show();
    view.TimeWidth = fields.timeWidth;
    view.TimeHeight = fields.timeHeight;
    view.MessageHeight = fields.messageHeight;
    view.ColorBackground = fields.colorBackground;
    view.ColorTime = fields.colorTime;
    view.ColorMessage = fields.colorMessage;
    view.TimeCurrent = dateOf(fields.timeCurrent);
    view.TimeStop = dateOf(fields.timeStop);
    view.warning = fields.warning;
    view.warningcolortime = fields.warningcolortime;
    view.warningcolor = fields.warningcolor;
    view.Countdown = fields.countdown;
    view.timeVisible = fields.timeVisible;
    view.DisplayingCountdown = fields.displayingCountdown;
    view.CountdownText = fields.countdownText;
    view.DisplayingTime = fields.displayingTime;
    view.format = fields.format;
    view.DisplayingMessage = fields.displayingMessage;
    view.Message = fields.message;
    view.preview = fields.preview;

    // Painted twice, so that the second paint draws from what the first
    // kept.
    const auto paint = [&] {
        if (!dpi)
            return view.CanvasTime()->grab().toImage();
        QImage image(canvas, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(view.palette().color(QPalette::Window));
        QPainter painter(&image);
        Graphics g(&painter, image.width(), image.height());
        view.CanvasTime_Paint(view.CanvasTime(), &g);
        return image;
    };
    GlyphImages::instance().clear();
    QImage painted = paint();
    painted = paint();
    // The big rows with the time text are there for the glyph images: they
    // must have been used.
    if (canvas.width() >= 1280 && fields.timeVisible)
        QVERIFY(GlyphImages::instance().usage().glyphs > 0);
    QImage expected(painted.size(), painted.format());
    expected.setDevicePixelRatio(painted.devicePixelRatio());
    expected.setDotsPerMeterX(painted.dotsPerMeterX());
    expected.setDotsPerMeterY(painted.dotsPerMeterY());
    // What the paint leaves alone shows the panel's own background.
    expected.fill(view.palette().color(QPalette::Window));
    const int moved = paintSteps(fields, expected);
    // Where the line count places the lines well, the expected drawing is
    // the steps' own, unmoved.
    QVERIFY2((moved == 0) == placedWell, qPrintable(QStringLiteral("lines moved by %1").arg(moved)));

    const QString differs = Pixels::difference(painted, expected);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

void TestPaintSteps::longMessagesInkInsideTheirArea_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fits"); // the block is no taller than the message area
    QTest::newRow("address list, 1920x1080") << LongMessages::addressList() << QSize(1920, 1080) << true;
    QTest::newRow("address list, 472x344") << LongMessages::addressList() << QSize(472, 344) << true;
    QTest::newRow("ordinary words, 1920x1080") << LongMessages::ordinaryWords() << QSize(1920, 1080) << true;
    // 165 lines where 164 are counted, drawn half as far apart again as
    // counted: taller than the area, so that moving its bottom inside would
    // lift its top into the clock. It starts below the time area instead.
    QTest::newRow("questions, 4,940 characters, 1920x1080")
        << QStringLiteral("questions ").repeated(494) << QSize(1920, 1080) << false;
}

// The message's ink lies below the clock's and inside the message area: on
// a surface with room below the display, nothing of it falls there. A block
// taller than the area keeps below the clock and runs off the bottom.
void TestPaintSteps::longMessagesInkInsideTheirArea()
{
    QFETCH(QString, message);
    QFETCH(QSize, size);
    QFETCH(bool, fits);
    constexpr int roomBelow = 60;

    ContainerView view;
    view.TimeWidth = size.width();
    view.TimeHeight = view.MessageHeight = size.height() / 2.0;
    view.ColorBackground = QStringLiteral("Black");
    view.ColorTime = QStringLiteral("Blue");
    view.ColorMessage = QStringLiteral("White");
    view.TimeCurrent = dateOf(nineOhFive);
    view.format = 3;
    view.Message = message;

    QImage image(size + QSize(0, roomBelow), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        Graphics g(&painter, image.width(), image.height());
        view.CanvasTime_Paint(view.CanvasTime(), &g);
    }
    // The clock is blue; the message white, greyed at its edges.
    QImage clock = image;
    QImage text = image;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
            clock.setPixel(x, y, !grey && qBlue(p) > qRed(p) ? p : qRgb(0, 0, 0));
            text.setPixel(x, y, grey ? p : qRgb(0, 0, 0));
        }
    }
    const QRect clockInk = Pixels::inkBounds(clock, clock.rect(), qRgb(0, 0, 0));
    const QRect messageInk = Pixels::inkBounds(text, text.rect(), qRgb(0, 0, 0));
    QVERIFY(!clockInk.isEmpty());
    QVERIFY(!messageInk.isEmpty());
    const QString where = QStringLiteral("clock ink down to row %1, message ink on rows %2 to %3")
                              .arg(clockInk.bottom())
                              .arg(messageInk.top())
                              .arg(messageInk.bottom());
    QVERIFY2(messageInk.top() > clockInk.bottom(), qPrintable(where));
    QVERIFY2(messageInk.top() >= int(view.TimeHeight), qPrintable(where));
    QVERIFY2((messageInk.bottom() < size.height()) == fits, qPrintable(where));
}

QTEST_MAIN(TestPaintSteps)
#include "tst_paintsteps.moc"
