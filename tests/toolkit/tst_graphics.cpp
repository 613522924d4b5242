#include "support/testsupport.h"
#include "toolkit/graphics.h"

#include <QPainter>
#include <QtTest>

// Big text is drawn from kept glyph images; it must give the very pixels
// that Qt's own drawing of the same text gives.
namespace {

const QSize canvas(1400, 700);

QImage blank()
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 30, 40));
    return image;
}

QFont fontOf(float points)
{
    Graphics g(nullptr, 0, 0);
    g.TextFont = QStringLiteral("Helvetica");
    g.TextSize = points;
    return g.currentFont();
}

QImage drawnByGraphics(const QString &text, float points, const QColor &colour, QPoint at, const QTransform &transform)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setTransform(transform);
    Graphics g(&painter, image.width(), image.height());
    g.TextFont = QStringLiteral("Helvetica");
    g.TextSize = points;
    g.ForeColor = colour;
    g.DrawString(text, at.x(), at.y());
    return image;
}

QImage drawnByQt(const QString &text, float points, const QColor &colour, QPoint at, const QTransform &transform)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setTransform(transform);
    const QFont font = fontOf(points);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(font, &image);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(at.x(), at.y() + i * metrics.lineSpacing()), lines.at(i));
    return image;
}

// Pixels that differ, and by how much at most in any channel.
struct Difference
{
    int pixels = 0;
    int most = 0;
};

Difference difference(const QImage &a, const QImage &b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q)
                continue;
            ++d.pixels;
            for (int shift : {0, 8, 16, 24})
                d.most = qMax(d.most, qAbs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
        }
    }
    return d;
}

} // namespace

class TestGraphics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    void sameAsQt_data();
    void sameAsQt();
};

void TestGraphics::sameAsQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("points");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QTransform>("transform");
    // Where glyphs overlap (joined scripts, some symbols) Qt fills them as
    // one outline and the images are laid one over another: the edges of
    // the overlap can differ by a few levels, nowhere else.
    QTest::addColumn<bool>("overlapping");

    const QTransform none;
    QTest::newRow("small text, Qt's own cache") << QStringLiteral("10:45 AM") << 30.0f << QColor(Qt::white)
                                                << QPoint(20, 100) << none << false;
    QTest::newRow("clock") << QStringLiteral("10:45:07 AM") << 160.0f << QColor(0, 255, 0) << QPoint(13, 300) << none << false;
    QTest::newRow("overtime") << QStringLiteral("-0:01") << 300.0f << QColor(255, 0, 0) << QPoint(-7, 520) << none << false;
    QTest::newRow("translucent colour") << QStringLiteral("12:00") << 200.0f << QColor(255, 255, 0, 128)
                                        << QPoint(40, 400) << none << false;
    QTest::newRow("kerned and joined") << QStringLiteral("AVA Wave fi ff") << 120.0f << QColor(Qt::white)
                                       << QPoint(5, 200) << none << false;
    QTest::newRow("lines") << QStringLiteral("Please wrap up\nQuestions next") << 90.0f << QColor(Qt::white)
                           << QPoint(30, 150) << none << false;
    QTest::newRow("right to left and mixed") << QStringLiteral("שלום 12:00 مرحبا") << 110.0f
                                             << QColor(Qt::cyan) << QPoint(10, 300) << none << true;
    QTest::newRow("emoji and symbols") << QStringLiteral("⏰ 5 min ✓ 😀") << 110.0f << QColor(Qt::white)
                                       << QPoint(10, 300) << none << true;
    QTest::newRow("shifted by whole pixels") << QStringLiteral("9:59") << 200.0f << QColor(Qt::white)
                                             << QPoint(50, 300) << QTransform::fromTranslate(17, -23) << false;
    QTest::newRow("shifted by part of a pixel") << QStringLiteral("9:59") << 200.0f << QColor(Qt::white)
                                                << QPoint(50, 300) << QTransform::fromTranslate(0.4, 0.7) << false;
    QTest::newRow("scaled") << QStringLiteral("9:59") << 100.0f << QColor(Qt::white) << QPoint(50, 250)
                            << QTransform::fromScale(1.5, 1.5) << false;
}

void TestGraphics::sameAsQt()
{
    QFETCH(QString, text);
    QFETCH(float, points);
    QFETCH(QColor, colour);
    QFETCH(QPoint, at);
    QFETCH(QTransform, transform);
    QFETCH(bool, overlapping);

    const auto check = [&](const QImage &drawn, const QImage &expected) {
        QVERIFY(expected != blank()); // something to compare
        const Difference d = difference(drawn, expected);
        if (overlapping) {
            QVERIFY2(d.pixels < 100 && d.most <= 16, qPrintable(QStringLiteral("%1 pixels, by up to %2")
                                                                     .arg(d.pixels)
                                                                     .arg(d.most)));
        } else {
            QCOMPARE(d.pixels, 0);
        }
    };
    const QImage expected = drawnByQt(text, points, colour, at, transform);
    check(drawnByGraphics(text, points, colour, at, transform), expected);
    // Again, from the kept images.
    check(drawnByGraphics(text, points, colour, at, transform), expected);
    // Another colour is another image.
    const QColor other(Qt::magenta);
    check(drawnByGraphics(text, points, other, at, transform), drawnByQt(text, points, other, at, transform));
}

QTEST_MAIN(TestGraphics)
#include "tst_graphics.moc"
