#include "display/ContainerView.h"
#include "support/paintreference.h"
#include "support/testsupport.h"
#include "toolkit/glyphimages.h"
#include "toolkit/graphics.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

// What the display draws depends on what it draws alone, never on what was
// painted before it: over histories of paints laid out bigger than, smaller
// than and as big as the surfaces they go to, in several colours, texts and
// pixel formats, each paint draws the very pixels of Qt's own drawing of the
// same display, its big text filled from fresh faces of the font as the
// display fills it. A window can be painted before the window system has
// given it the size its display is laid out for, and nothing of that may
// stay.
using namespace PaintReference;

namespace {

struct Paint
{
    QSize layout;
    QSize surface;
    // Where the canvas stands in the window the paint goes to.
    QPoint offset;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    QString colour;
    QString text;
    QString message;
};

const QList<QSize> sizes{QSize(472, 344), QSize(800, 451), QSize(1280, 720), QSize(1920, 1080)};
const QStringList colours{QStringLiteral("Blue"), QStringLiteral("Lime"), QStringLiteral("Red"),
                          QStringLiteral("Yellow"), QStringLiteral("White")};
const QStringList texts{QStringLiteral("0:42"), QStringLiteral("-0:01"), QStringLiteral("10:45:07"),
                        QStringLiteral("12 Min"), QStringLiteral("0:42:43")};
const QStringList messages{QStringLiteral("Your Message Goes Here"),
                           QStringLiteral("Please wrap up your current point and move on to the questions")};

void configure(ContainerView &view, const Paint &p)
{
    configureCountdown(view, p.layout);
    view.ColorTime = p.colour;
    view.CountdownText = p.text;
    view.Message = p.message;
}

QImage surfaceFor(const Paint &p)
{
    QImage image(p.surface, p.format);
    image.fill(Qt::darkGray);
    return image;
}

QImage paintedByDisplay(ContainerView &view, const Paint &p)
{
    QImage image = surfaceFor(p);
    QPainter painter(&image);
    painter.translate(p.offset);
    Graphics g(&painter, p.layout.width(), p.layout.height());
    view.CanvasTime_Paint(view.CanvasTime(), &g);
    return image;
}

QImage drawnByQt(const Reference &reference, const Paint &p)
{
    QImage image = surfaceFor(p);
    QPainter painter(&image);
    painter.translate(p.offset);
    reference.draw(painter);
    return image;
}

QString describe(int step, const Paint &p)
{
    return QStringLiteral("paint %1: %2x%3 laid out on %4x%5 at %6,%7, %8 \"%9\"")
        .arg(step)
        .arg(p.layout.width())
        .arg(p.layout.height())
        .arg(p.surface.width())
        .arg(p.surface.height())
        .arg(p.offset.x())
        .arg(p.offset.y())
        .arg(p.colour, p.text);
}

// A history of paints from a seed: sizes, places, texts, colours and formats
// in random order, the layout often another size than its surface.
QList<Paint> history(quint32 seed, int paints)
{
    QRandomGenerator random(seed);
    const auto pick = [&random](const auto &list) { return list.at(random.bounded(int(list.size()))); };
    QList<Paint> list;
    for (int i = 0; i < paints; ++i) {
        Paint p;
        p.layout = pick(sizes);
        p.surface = random.bounded(3) == 0 ? p.layout : pick(sizes);
        p.offset = random.bounded(4) == 0 ? QPoint(random.bounded(40), random.bounded(40)) : QPoint();
        p.format = random.bounded(2) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        p.colour = pick(colours);
        p.text = pick(texts);
        p.message = pick(messages);
        list << p;
    }
    return list;
}

} // namespace

Q_DECLARE_METATYPE(QList<Paint>)

class TestPaintHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    void sameAsQtWhateverCameBefore_data();
    void sameAsQtWhateverCameBefore();
};

void TestPaintHistory::sameAsQtWhateverCameBefore_data()
{
    QTest::addColumn<QList<Paint>>("paints");

    // Full screen before the window has the screen's size: the first paint
    // is laid out for the screen and goes to the window as it was.
    Paint early;
    early.layout = QSize(1920, 1080);
    early.surface = QSize(472, 344);
    early.colour = QStringLiteral("Blue");
    early.text = QStringLiteral("0:42:43");
    early.message = messages.first();
    Paint full = early;
    full.surface = early.layout;
    QTest::newRow("full screen laid out before the window grew") << QList<Paint>{early, full};

    // Smaller than the surface, then as big: the same glyphs at new places.
    Paint small = full;
    small.layout = QSize(472, 344);
    QTest::newRow("a small display, then a full one") << QList<Paint>{small, full, small};

    for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
        QTest::addRow("history %u", seed) << history(seed, 10);
}

void TestPaintHistory::sameAsQtWhateverCameBefore()
{
    QFETCH(QList<Paint>, paints);
    GlyphImages::instance().clear();
    ContainerView view;
    for (int step = 0; step < paints.size(); ++step) {
        const Paint &p = paints.at(step);
        const QString where = describe(step, p);
        configure(view, p);
        QImage measuring(p.layout, p.format);
        const Reference reference = plan(view, measuring);
        const QImage painted = paintedByDisplay(view, p);
        const QImage expected = drawnByQt(reference, p);
        QVERIFY2(painted == expected, qPrintable(where));
        // Where the whole display is on the surface, every text shows: two
        // blank drawings would agree too.
        if (QRect(QPoint(), p.surface).contains(QRect(p.offset, p.layout)))
            QVERIFY2(textsWithoutInk(reference, expected.copy(QRect(p.offset, p.layout))).isEmpty(), qPrintable(where));
    }
}

QTEST_MAIN(TestPaintHistory)
#include "tst_painthistory.moc"
