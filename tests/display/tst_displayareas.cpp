/*
 * Tests how DisplayAreas splits a mirror of a given size into a time area over a message area, and
 * where it puts the canvas. DisplayAreas::filling gives the whole width to the time and splits the
 * height evenly between time and message. DisplayAreas::fittedToPresenter shrinks one side so the
 * mirror keeps the Presenter window's aspect ratio, then centres the canvas along that side. The
 * fitted doubles are compared as 17-digit strings, so rounding in the last digit of the ratio is
 * pinned down exactly. A size of 0 on either window gives the same result as filling.
 */
#include "display/DisplayAreas.h"

#include <QtTest>

namespace {

// All seventeen significant digits: QCOMPARE on doubles forgives the last
// ones, and the fitting must match to the last digit.
QString digits(double value)
{
    // With 17 significant digits the printed text tells apart doubles that differ only in the last
    // bit, so 460.00000000000006 and 460 give different strings.
    return QString::number(value, 'g', 17);
}

} // namespace

// QtTest calls each slot once per row that its matching _data slot adds, and QFETCH reads that
// row's columns by name.
class TestDisplayAreas : public QObject
{
    Q_OBJECT
private slots:
    void filling_data();
    void filling();
    void fittedToPresenter_data();
    void fittedToPresenter();
    void zeroSizeOnlyFills_data();
    void zeroSizeOnlyFills();
};

void TestDisplayAreas::filling_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("timeWidth");
    QTest::addColumn<double>("halfHeight");
    // The time takes the full width, and time and message each get half the height; an odd height
    // of 345 gives 172.5.
    QTest::newRow("472 x 345") << QSize(472, 345) << 472.0 << 172.5;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1920.0 << 540.0;
    QTest::newRow("1 x 1") << QSize(1, 1) << 1.0 << 0.5;
    QTest::newRow("0 x 0") << QSize(0, 0) << 0.0 << 0.0;
}

void TestDisplayAreas::filling()
{
    QFETCH(QSize, size);
    QFETCH(double, timeWidth);
    QFETCH(double, halfHeight);
    // Filling never moves the canvas, so both offsets stay 0 for every size, including 0 x 0.
    const DisplayAreas areas = DisplayAreas::filling(size.width(), size.height());
    QCOMPARE(areas.timeWidth, timeWidth);
    QCOMPARE(areas.timeHeight, halfHeight);
    QCOMPARE(areas.messageHeight, halfHeight);
    QCOMPARE(areas.canvasLeft, 0);
    QCOMPARE(areas.canvasTop, 0);
}

// The mirror fitted to Presenter windows of these sizes; the doubles must
// match to the last digit, and the offsets are truncated from them.
void TestDisplayAreas::fittedToPresenter_data()
{
    QTest::addColumn<QSize>("mirror");
    QTest::addColumn<QSize>("presenter");
    QTest::addColumn<QString>("timeWidth");
    QTest::addColumn<QString>("timeHeight");
    QTest::addColumn<QPoint>("canvas");
    const QSize smallest(472, 345);
    // 472 / 344 is a little wider than 472 / 345, so the width stays and the height becomes about
    // 344 through the ratio, giving 171.99999999999997 per half; (345 − 344) / 2 = 0.5 truncates
    // to a top offset of 0.
    QTest::newRow("472 x 344, wider") << smallest << QSize(472, 344) << "472"
                                      << "171.99999999999997" << QPoint(0, 0);
    // Height 472 / (1920 / 1080) = 265.5, or 132.75 per half; the top offset is (345 − 265.5) / 2
    // = 39.75, truncated to 39.
    QTest::newRow("1920 x 1080, wider") << smallest << QSize(1920, 1080) << "472"
                                        << "132.75" << QPoint(0, 39);
    QTest::newRow("2560 x 1440, wider") << smallest << QSize(2560, 1440) << "472"
                                        << "132.75" << QPoint(0, 39);
    // Width 345 × 1024 / 768 comes out as 460.00000000000006, so (472 − 460.00000000000006) / 2 is
    // just under 6 and truncates to 5, not 6.
    QTest::newRow("1024 x 768, taller") << smallest << QSize(1024, 768) << "460.00000000000006"
                                        << "172.5" << QPoint(5, 0);
    // Width 345 × 0.5 = 172.5, and the left offset is (472 − 172.5) / 2 = 149.75, truncated to
    // 149.
    QTest::newRow("400 x 800, taller") << smallest << QSize(400, 800) << "172.5"
                                       << "172.5" << QPoint(149, 0);
    // A square window gives width 345, and the left offset is (472 − 345) / 2 = 63.5, truncated to
    // 63.
    QTest::newRow("1 x 1, taller") << smallest << QSize(1, 1) << "345"
                                   << "172.5" << QPoint(63, 0);
    // Both of these have the mirror's own ratio, so neither side shrinks and the result equals
    // filling.
    QTest::newRow("944 x 690, equal") << smallest << QSize(944, 690) << "472"
                                      << "172.5" << QPoint(0, 0);
    QTest::newRow("472 x 345, equal") << smallest << QSize(472, 345) << "472"
                                      << "172.5" << QPoint(0, 0);
    // A grown mirror: the same rules at another size.
    QTest::newRow("672 x 425 mirror, 1920 x 1080") << QSize(672, 425) << QSize(1920, 1080) << "672"
                                                   << "189.00000000000003" << QPoint(0, 23);
}

void TestDisplayAreas::fittedToPresenter()
{
    QFETCH(QSize, mirror);
    QFETCH(QSize, presenter);
    QFETCH(QString, timeWidth);
    QFETCH(QString, timeHeight);
    QFETCH(QPoint, canvas);
    // The message area is checked against the same expected string as the time area, so the two
    // halves must stay equal after fitting.
    const DisplayAreas areas = DisplayAreas::fittedToPresenter(mirror, presenter);
    QCOMPARE(digits(areas.timeWidth), timeWidth);
    QCOMPARE(digits(areas.timeHeight), timeHeight);
    QCOMPARE(digits(areas.messageHeight), timeHeight);
    QCOMPARE(QPoint(areas.canvasLeft, areas.canvasTop), canvas);

    // Each call starts again from the filled areas: a second call gives the
    // same to the last bit.
    const DisplayAreas again = DisplayAreas::fittedToPresenter(mirror, presenter);
    QVERIFY(again.timeWidth == areas.timeWidth);
    QVERIFY(again.timeHeight == areas.timeHeight);
    QVERIFY(again.messageHeight == areas.messageHeight);
    QCOMPARE(again.canvasLeft, areas.canvasLeft);
    QCOMPARE(again.canvasTop, areas.canvasTop);
}

// A size of zero on either side gives no ratio: the mirror is filled and the
// canvas stays at 0, 0.
void TestDisplayAreas::zeroSizeOnlyFills_data()
{
    QTest::addColumn<QSize>("mirror");
    QTest::addColumn<QSize>("presenter");
    QTest::newRow("mirror width 0") << QSize(0, 345) << QSize(1920, 1080);
    QTest::newRow("mirror height 0") << QSize(472, 0) << QSize(1920, 1080);
    QTest::newRow("presenter width 0") << QSize(472, 345) << QSize(0, 1080);
    QTest::newRow("presenter height 0") << QSize(472, 345) << QSize(1920, 0);
    QTest::newRow("all 0") << QSize(0, 0) << QSize(0, 0);
}

void TestDisplayAreas::zeroSizeOnlyFills()
{
    QFETCH(QSize, mirror);
    QFETCH(QSize, presenter);
    // In every row one side is 0, so the expected values are built from the mirror alone, with the
    // same formulas as filling.
    const DisplayAreas areas = DisplayAreas::fittedToPresenter(mirror, presenter);
    QCOMPARE(areas.timeWidth, double(mirror.width()));
    QCOMPARE(areas.timeHeight, mirror.height() / 2.0);
    QCOMPARE(areas.messageHeight, mirror.height() / 2.0);
    QCOMPARE(areas.canvasLeft, 0);
    QCOMPARE(areas.canvasTop, 0);
}

// Builds a main() that runs every slot under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestDisplayAreas)
#include "tst_displayareas.moc"
