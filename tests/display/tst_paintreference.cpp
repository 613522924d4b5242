#include "display/ContainerView.h"
#include "support/longmessages.h"
#include "support/paintreference.h"
#include "support/pixels.h"
#include "support/testsupport.h"

#include <QtTest>

#include <algorithm>

// The display's paint, measuring and fitting as it goes, draws the very
// pixels of plain QPainter calls that draw the same texts at the same sizes
// and places, and every text shows; ./dev bench times the two against each
// other.
using namespace PaintReference;

class TestPaintReference : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    void sameDrawing_data();
    void sameDrawing();
    void linesPastTheBottomEdge_data();
    void linesPastTheBottomEdge();
};

void TestPaintReference::sameDrawing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("full HD") << QSize(1920, 1080);
    QTest::newRow("4K") << QSize(3840, 2160);
}

void TestPaintReference::sameDrawing()
{
    QFETCH(QSize, size);
    ContainerView view;
    configureCountdown(view, size);
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        QImage painted(size, format);
        const Reference reference = plan(view, painted);
        QCOMPARE(int(reference.texts.size()), 4); // the time and three lines
        QImage drawn(size, format);
        painted.fill(Qt::transparent);
        drawn.fill(Qt::transparent);
        // Twice: the second paint draws from what the first kept.
        for (int paint = 0; paint < 2; ++paint) {
            paintDisplay(view, painted);
            paintReference(reference, drawn);
            QVERIFY(painted == drawn);
            QCOMPARE(textsWithoutInk(reference, painted), QStringList());
        }
    }
}

void TestPaintReference::linesPastTheBottomEdge_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QSize>("size");
    // Lines a few pixels high, whose height, rounded up to whole pixels,
    // makes the block taller than the message area: it starts below the time
    // area and runs past the bottom edge. At these heights a line whose
    // baseline lies below the canvas still shows its tops on the last rows.
    const QList<QPair<int, int>> linesAndHeights{{15, 112}, {17, 131}, {20, 156}, {30, 340}, {40, 336}, {100, 387}};
    for (const auto &[lines, height] : linesAndHeights)
        QTest::addRow("%d lines, 472x%d", lines, height) << LongMessages::linesOfOneWord(lines) << QSize(472, height);
    QTest::newRow("ordinary words, 472x120") << LongMessages::ordinaryWords() << QSize(472, 120);
}

// Where the lines run past the bottom edge, the paint draws every line that
// shows on the canvas, down to the last, whose baseline lies below it.
void TestPaintReference::linesPastTheBottomEdge()
{
    QFETCH(QString, message);
    QFETCH(QSize, size);
    ContainerView view;
    configureCountdown(view, size);
    view.Message = message;
    // The frame would hide the last rows.
    view.preview = false;
    QImage painted(size, QImage::Format_ARGB32_Premultiplied);
    const Reference reference = plan(view, painted);

    // The row is about a line below the canvas that shows.
    Reference below = reference;
    below.texts.erase(std::remove_if(below.texts.begin(), below.texts.end(),
                                     [&size](const Text &t) { return t.at.y() < size.height(); }),
                      below.texts.end());
    QImage drawn(size, painted.format());
    drawn.fill(Qt::transparent);
    paintReference(below, drawn);
    QVERIFY(!Pixels::inkBounds(drawn, drawn.rect(), reference.background.rgb()).isEmpty());

    // All of it, over what the lines below drew.
    paintReference(reference, drawn);
    painted.fill(Qt::transparent);
    // Twice: the second paint draws from what the first kept.
    for (int paint = 0; paint < 2; ++paint) {
        paintDisplay(view, painted);
        const QString differs = Pixels::difference(painted, drawn);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
}

QTEST_MAIN(TestPaintReference)
#include "tst_paintreference.moc"
