/*
 * Tests Paragraph, which takes a list of lines, a font and a paint device, and reports whether the
 * text is right to left, whether it can be drawn as plain text, and the glyph runs of each line.
 * The data-driven direction test pairs each set of lines with the expected direction and
 * plainness, then checks that the lines come back unchanged and that glyph runs exist exactly when
 * the paragraph is not plain. The other two tests cover a line that holds its own separator and
 * where glyphs are placed in a right-to-left paragraph.
 */
#include "support/testsupport.h"
#include "toolkit/paragraph.h"

#include <QImage>
#include <QtTest>

namespace {

// One fixed family and size, so every test shapes its text with the same font.
QFont font()
{
    QFont f(QStringLiteral("Helvetica"));
    f.setPointSizeF(24);
    return f;
}

} // namespace

class TestParagraph : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    void direction_data();
    void direction();
    void linesAsGiven();
    void glyphsOfEachLine();
};

void TestParagraph::direction_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("plain");
    QTest::newRow("Latin") << QStringList{QStringLiteral("Welcome")} << false << true;
    // Figures and punctuation alone give no direction, so the paragraph stays left to right and
    // plain.
    QTest::newRow("no letters") << QStringList{QStringLiteral("12:30 - 13:00")} << false << true;
    QTest::newRow("Arabic-Indic figures in Latin")
        << QStringList{QStringLiteral("Room \u0661\u0662\u0663")} << false << true;
    QTest::newRow("a left-to-right mark") << QStringList{QStringLiteral("\u200ERoom 4")} << false << true;
    // The leading figures are passed over and the Hebrew letters make the paragraph right to left.
    QTest::newRow("Hebrew after figures") << QStringList{QStringLiteral("10 דקות")} << true << false;
    // The first strong letter across all lines decides the direction, Latin here, but the Hebrew
    // on the second line still makes the paragraph not plain.
    QTest::newRow("Latin, Hebrew on the next line")
        << QStringList{QStringLiteral("Welcome to the"), QStringLiteral("כנס")} << false << false;
    // With no letter on the first line, the direction comes from the Arabic on the next one.
    QTest::newRow("figures, Arabic on the next line")
        << QStringList{QStringLiteral("10:30"), QStringLiteral("استراحة")} << true << false;
    // Letters outside the Basic Multilingual Plane.
    QTest::newRow("Adlam") << QStringList{QStringLiteral("\U0001E900\U0001E922\U0001E924")} << true << false;
    // Direction marks count like strong letters, so the Latin after them does not decide.
    QTest::newRow("a right-to-left mark before Latin") << QStringList{QStringLiteral("\u200FZoom")} << true << false;
    QTest::newRow("an Arabic letter mark") << QStringList{QStringLiteral("\u061CZoom")} << true << false;
    // An embedding's letters count; an isolate's don't.
    QTest::newRow("embedded Hebrew, then Latin")
        << QStringList{QStringLiteral("\u202Bשלום\u202C hello")} << true << false;
    QTest::newRow("isolated Hebrew, then Latin")
        << QStringList{QStringLiteral("\u2067שלום\u2069 hello")} << false << false;
    // Latin letters under an override leave the direction left to right, yet the override alone
    // makes the paragraph not plain.
    QTest::newRow("an override of Latin") << QStringList{QStringLiteral("\u202Eabc\u202C")} << false << false;
}

void TestParagraph::direction()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, plain);
    QImage device(100, 100, QImage::Format_RGB32);
    // A QImage is the paint device, so shaping needs no window on screen.
    const Paragraph paragraph(lines, font(), &device);
    QCOMPARE(paragraph.isRightToLeft(), rightToLeft);
    QCOMPARE(paragraph.isPlain(), plain);
    QCOMPARE(paragraph.lineCount(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(paragraph.line(i), lines.at(i));
        // Glyph runs are expected for exactly the rows that are not plain: none for plain rows, at
        // least one otherwise.
        QCOMPARE(paragraph.glyphRuns(i).isEmpty(), plain);
    }
}

// A line that holds a break of its own is still one line: the paragraph
// keeps the lines as they were given, and they are drawn as plain text.
void TestParagraph::linesAsGiven()
{
    QImage device(100, 100, QImage::Format_RGB32);
    const QStringList lines{QStringLiteral("שלום\u2028עולם"), QStringLiteral("abc")};
    const Paragraph paragraph(lines, font(), &device);
    QVERIFY(paragraph.isPlain());
    QCOMPARE(paragraph.lineCount(), 2);
    QCOMPARE(paragraph.line(0), lines.at(0));
}

// Each line has its own glyphs, one for each of these letters, placed from
// its left end on the baseline, right to left in a right-to-left paragraph.
void TestParagraph::glyphsOfEachLine()
{
    QImage device(100, 100, QImage::Format_RGB32);
    const QStringList lines{QStringLiteral("בעוד 5 דקות!"), QStringLiteral("בערך")};
    const Paragraph paragraph(lines, font(), &device);
    QVERIFY(paragraph.isRightToLeft());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        qsizetype glyphs = 0;
        // Starts above any x a glyph can have, so the minimum over all positions ends as the
        // line's leftmost x.
        qreal left = 1e9;
        for (const QGlyphRun &run : paragraph.glyphRuns(i)) {
            glyphs += run.glyphIndexes().size();
            for (const QPointF &at : run.positions()) {
                QCOMPARE(at.y(), 0.0);
                left = qMin(left, at.x());
            }
        }
        // The count is compared with the QString length in UTF-16 units, so one glyph is expected
        // per unit of these lines.
        QCOMPARE(glyphs, lines.at(i).size());
        // The leftmost glyph sits at x 0, so positions are measured from the line's left end.
        QCOMPARE(left, 0.0);
    }
    // The "!" ends the first line, at its left.
    quint32 leftmost = 0;
    quint32 mark = 0;
    for (const QGlyphRun &run : paragraph.glyphRuns(0)) {
        for (qsizetype g = 0; g < run.positions().size(); ++g) {
            // In this right-to-left line the last character, the "!", is the one drawn at x 0.
            if (run.positions().at(g).x() == 0.0) {
                leftmost = run.glyphIndexes().at(g);
                // The glyph index of "!" is looked up in the same raw font the run uses.
                mark = run.rawFont().glyphIndexesForString(QStringLiteral("!")).value(0);
            }
        }
    }
    // Index 0 is a font's missing glyph, which would make the comparison below prove nothing.
    QVERIFY(mark != 0);
    QCOMPARE(leftmost, mark);
}

QTEST_MAIN(TestParagraph)
#include "tst_paragraph.moc"
