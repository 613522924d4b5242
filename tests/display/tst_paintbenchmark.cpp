#include "display/ContainerView.h"
#include "support/paintreference.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QtTest>

// What one paint of a 4K display costs, against plain QPainter calls that
// draw the same texts at the same sizes and places with nothing measured.
namespace {
const QSize size(3840, 2160);
}

using namespace PaintReference;

class TestPaintBenchmark : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameDrawing();
    void paint();
    void reference();
    void ratio();

private:
    ContainerView m_view;
    QImage m_image{size, QImage::Format_ARGB32_Premultiplied};
    Reference m_reference;
};

void TestPaintBenchmark::initTestCase()
{
    TestSupport::init();
    configureCountdown(m_view, size);
    m_reference = plan(m_view, m_image);
    QCOMPARE(int(m_reference.texts.size()), 4); // the time and three lines
}

// The reference is only a yardstick if it draws the very same pixels.
void TestPaintBenchmark::sameDrawing()
{
    QImage painted(size, QImage::Format_ARGB32_Premultiplied);
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    drawn.fill(Qt::transparent);
    paintDisplay(m_view, painted);
    paintReference(m_reference, drawn);
    QVERIFY(painted == drawn);
}

void TestPaintBenchmark::paint()
{
    QBENCHMARK {
        paintDisplay(m_view, m_image);
    }
}

void TestPaintBenchmark::reference()
{
    QBENCHMARK {
        paintReference(m_reference, m_image);
    }
}

// Both in turn, so that the two figures see the same machine load.
void TestPaintBenchmark::ratio()
{
    constexpr int rounds = 15;
    qint64 paintBest = std::numeric_limits<qint64>::max();
    qint64 referenceBest = std::numeric_limits<qint64>::max();
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        paintDisplay(m_view, m_image);
        paintBest = qMin(paintBest, clock.nsecsElapsed());
        clock.start();
        paintReference(m_reference, m_image);
        referenceBest = qMin(referenceBest, clock.nsecsElapsed());
    }
    const double ratio = double(paintBest) / double(referenceBest);
    qInfo("paint %.2f ms, reference %.2f ms, ratio %.2f", paintBest / 1e6, referenceBest / 1e6, ratio);
    QVERIFY2(ratio <= 1.5, "the paint costs more than 1.5 times the plain drawing");
}

QTEST_MAIN(TestPaintBenchmark)
#include "tst_paintbenchmark.moc"
