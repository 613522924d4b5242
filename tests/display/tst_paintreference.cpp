#include "display/ContainerView.h"
#include "support/paintreference.h"
#include "support/testsupport.h"

#include <QtTest>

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

QTEST_MAIN(TestPaintReference)
#include "tst_paintreference.moc"
