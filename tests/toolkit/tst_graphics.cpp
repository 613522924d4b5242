#include "support/testsupport.h"
#include "toolkit/fontfaces.h"
#include "toolkit/glyphimages.h"
#include "toolkit/graphics.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Graphics draws big text from kept glyph images where that gives Qt's own
// pixels and leaves every other line to Qt: what it draws is what
// QPainter::drawText draws, pixel for pixel, on both kinds of image a
// display paints on.
namespace {

const QSize canvas(2000, 900);
const QColor background(20, 30, 40);

QImage blank(QImage::Format format)
{
    QImage image(canvas, format);
    image.fill(background);
    return image;
}

const QString helvetica = QStringLiteral("Helvetica");

QFont fontOf(float points, const QString &family = helvetica)
{
    Graphics g(nullptr, 0, 0);
    g.TextFont = family;
    g.TextSize = points;
    return g.currentFont();
}

struct Drawing
{
    QString text;
    float points = 0;
    QColor colour;
    QPoint at;
    QTransform transform;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    QString family = helvetica;
};

QImage drawnByGraphics(const Drawing &d)
{
    QImage image = blank(d.format);
    QPainter painter(&image);
    painter.setTransform(d.transform);
    Graphics g(&painter, image.width(), image.height());
    g.TextFont = d.family;
    g.TextSize = d.points;
    g.ForeColor = d.colour;
    g.DrawString(d.text, d.at.x(), d.at.y());
    return image;
}

// Which faces Qt draws with: the one it shares between the sizes of a font,
// or, for big text, one of the text's own (FontFaces).
enum class Faces { Shared, OwnForBigText };

// What Qt draws in a process that drew nothing before. The face Qt shares
// between the sizes of a font moves big outlines once it has hinted small
// glyphs, as other rows do, so in this one big text is filled from a face
// of its own, as a fresh process fills it; sameAsQt draws with the shared
// face in a fresh process itself.
QImage drawnByQt(const Drawing &d, Faces faces = Faces::OwnForBigText)
{
    QImage image = blank(d.format);
    QPainter painter(&image);
    painter.setTransform(d.transform);
    const QFont font = fontOf(d.points, d.family);
    painter.setFont(font);
    painter.setPen(d.colour);
    const QFontMetricsF metrics(font, &image);
    const QStringList lines = d.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QPointF baseline(d.at.x(), d.at.y() + i * metrics.lineSpacing());
        if (faces == Faces::Shared)
            painter.drawText(baseline, lines.at(i));
        else
            FontFaces::drawText(&painter, baseline, lines.at(i));
    }
    return image;
}

// Whether every line of the drawing is drawn from kept images.
bool fromKeptImages(const Drawing &d)
{
    QImage image = blank(d.format);
    QPainter painter(&image);
    painter.setTransform(d.transform);
    painter.setFont(fontOf(d.points, d.family));
    painter.setPen(d.colour);
    const QFontMetricsF metrics(painter.font(), &image);
    const QStringList lines = d.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (!GlyphImages::instance().draw(&painter, lines.at(i),
                                          QPointF(d.at.x(), d.at.y() + i * metrics.lineSpacing())))
            return false;
    }
    return true;
}

int differingPixels(const QImage &a, const QImage &b)
{
    int pixels = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            pixels += p[x] != q[x];
    }
    return pixels;
}

QString formatName(QImage::Format format)
{
    return format == QImage::Format_RGB32 ? QStringLiteral("RGB32") : QStringLiteral("ARGB32 premultiplied");
}

// The smallest rectangle that holds everything drawn on the background.
QRect inkOf(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background.rgb())
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Many different big glyphs: ideographs in the order of their code points.
QString ideographs(int first, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(char16_t(0x4e00 + first + i));
    return text;
}

// The drawings Graphics must draw as Qt draws them; whether each comes from
// kept images, otherwise Qt draws it.
struct QtCase
{
    const char *name;
    Drawing drawing;
    bool fromImages;
};

QList<QtCase> sameAsQtCases()
{
    const QTransform none;
    const QColor white(Qt::white);
    const QColor halfYellow(255, 255, 0, 128);
    // Sizes in points at 96 dpi: 150 is 200 pixels, 450 is 600.
    return {
        {"small text, Qt's own cache", {QStringLiteral("10:45 AM"), 30.0f, white, QPoint(20, 100), none}, false},
        {"just above Qt's cache", {QStringLiteral("10:45 AM"), 49.0f, white, QPoint(20, 100), none}, true},
        {"clock", {QStringLiteral("10:45:07 AM"), 160.0f, QColor(0, 255, 0), QPoint(13, 300), none}, true},
        {"overtime", {QStringLiteral("-0:01"), 300.0f, QColor(255, 0, 0), QPoint(-7, 520), none}, true},
        {"past the left edge", {QStringLiteral("-0:01"), 300.0f, QColor(255, 0, 0), QPoint(-60, 520), none}, false},
        {"past the bottom edge", {QStringLiteral("12:34"), 300.0f, white, QPoint(10, 950), none}, false},
        {"countdown, 600 px", {QStringLiteral("-12:34"), 450.0f, QColor(255, 0, 0), QPoint(40, 700), none}, true},
        {"half-transparent colour", {QStringLiteral("12:00"), 200.0f, halfYellow, QPoint(40, 400), none}, false},
        {"kerned and joined", {QStringLiteral("AVA Wave fi ff"), 120.0f, white, QPoint(5, 200), none}, true},
        {"lines", {QStringLiteral("Please wrap up\nQuestions next"), 90.0f, white, QPoint(30, 150), none}, true},
        {"right to left and mixed",
         {QStringLiteral("שלום 12:00 مرحبا"), 110.0f, QColor(Qt::cyan), QPoint(10, 300), none},
         false},
        {"Hebrew", {QStringLiteral("שלום עולם"), 110.0f, white, QPoint(10, 300), none}, true},
        {"Arabic, 200 px", {QStringLiteral("مرحبا بالعالم"), 150.0f, white, QPoint(10, 400), none}, false},
        {"Arabic, half-transparent",
         {QStringLiteral("مرحبا بالعالم"), 110.0f, halfYellow, QPoint(10, 300), none},
         false},
        {"dashes, 200 px", {QStringLiteral("———"), 150.0f, white, QPoint(10, 300), none}, true},
        {"dashes, 600 px", {QStringLiteral("———"), 450.0f, white, QPoint(10, 700), none}, true},
        {"dashes, half-transparent", {QStringLiteral("———"), 450.0f, halfYellow, QPoint(10, 700), none}, false},
        {"underscores, 200 px", {QStringLiteral("____"), 150.0f, white, QPoint(10, 300), none}, false},
        {"underscores, 600 px", {QStringLiteral("____"), 450.0f, white, QPoint(10, 500), none}, false},
        {"emoji and symbols", {QStringLiteral("⏰ 5 min ✓ 😀"), 110.0f, white, QPoint(10, 300), none}, false},
        {"colour emoji, 600 px", {QStringLiteral("⏰👍🏽"), 450.0f, white, QPoint(10, 700), none}, false},
        {"symbols", {QStringLiteral("5 min ✓ 😀"), 110.0f, white, QPoint(10, 300), none}, true},
        {"ideographs", {QStringLiteral("中文字体测试"), 150.0f, white, QPoint(10, 400), none}, true},
        {"shifted by whole pixels",
         {QStringLiteral("9:59"), 200.0f, white, QPoint(50, 300), QTransform::fromTranslate(17, -23)},
         true},
        {"shifted by part of a pixel",
         {QStringLiteral("9:59"), 200.0f, white, QPoint(50, 300), QTransform::fromTranslate(0.4, 0.7)},
         false},
        {"scaled", {QStringLiteral("9:59"), 100.0f, white, QPoint(50, 250), QTransform::fromScale(1.5, 1.5)}, false},
    };
}

// Each case is drawn in this colour too.
const QColor otherColour(Qt::magenta);

// Set for the run that draws one case as Qt draws it: the folder its
// drawings go to, and the case.
const char referenceFolderVariable[] = "TAVOLIN_QT_REFERENCE_FOLDER";
const char referenceCaseVariable[] = "TAVOLIN_QT_REFERENCE_CASE";

QString referenceFile(const QString &folder, QImage::Format format, bool otherColoured)
{
    return QStringLiteral("%1/%2-%3.png").arg(folder).arg(int(format)).arg(otherColoured ? 1 : 0);
}

// Qt's own drawing, as a process that drew nothing before draws it: the
// face Qt shares between the sizes of a font moves big outlines once it has
// hinted small glyphs, so the drawing of a case must not follow others.
int drawReferences(const QString &folder, int index)
{
    const QtCase c = sameAsQtCases().at(index);
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (const bool otherColoured : {false, true}) {
            Drawing drawing = c.drawing;
            drawing.format = format;
            if (otherColoured)
                drawing.colour = otherColour;
            const QImage image = drawnByQt(drawing, Faces::Shared);
            // Unpacked: packing the images would take longer than drawing them.
            if (!image.save(referenceFile(folder, format, otherColoured), "PNG", 100)) {
                qCritical("Can't write %s", qPrintable(referenceFile(folder, format, otherColoured)));
                return 1;
            }
        }
    }
    return 0;
}

// Runs this program to draw the case as Qt draws it, into the folder.
bool drawnByQtAfresh(int index, const QString &folder)
{
    return TestSupport::runAfresh({{QString::fromLatin1(referenceFolderVariable), folder},
                                   {QString::fromLatin1(referenceCaseVariable), QString::number(index)}});
}

} // namespace

class TestGraphics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    void init() { GlyphImages::instance().clear(); }
    void sameAsQt_data();
    void sameAsQt();
    void typeOneFontFromImages();
    void keptWhateverCameBefore_data();
    void keptWhateverCameBefore();
    void clockTextsFromImages_data();
    void clockTextsFromImages();
    void keptImagesStayWithinBudget();
    void inkWithinAscentAndDescent_data();
    void inkWithinAscentAndDescent();
    void leftToQtOnlyAtItsPlace_data();
    void leftToQtOnlyAtItsPlace();
    void noTextBelowOnePixel_data();
    void noTextBelowOnePixel();
    void placeOfLine();
    void measuredAsDrawn_data();
    void measuredAsDrawn();
};

void TestGraphics::sameAsQt_data()
{
    QTest::addColumn<int>("index");
    const QList<QtCase> cases = sameAsQtCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).name) << i;
}

void TestGraphics::sameAsQt()
{
    QFETCH(int, index);
    const QtCase c = sameAsQtCases().at(index);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(drawnByQtAfresh(index, folder.path()));

    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        const QString where = formatName(format);
        Drawing drawing = c.drawing;
        drawing.format = format;
        const QImage expected = QImage(referenceFile(folder.path(), format, false)).convertToFormat(format);
        QVERIFY2(!expected.isNull(), qPrintable(where));
        QVERIFY2(differingPixels(expected, blank(format)) > 0, qPrintable(where)); // something to compare
        QCOMPARE(differingPixels(drawnByGraphics(drawing), expected), 0);
        QVERIFY2(fromKeptImages(drawing) == c.fromImages, qPrintable(where));
        // Again, from the kept images.
        QCOMPARE(differingPixels(drawnByGraphics(drawing), expected), 0);
        // Another colour is another image.
        drawing.colour = otherColour;
        const QImage other = QImage(referenceFile(folder.path(), format, true)).convertToFormat(format);
        QCOMPARE(differingPixels(drawnByGraphics(drawing), other), 0);
        GlyphImages::instance().clear();
    }
}

// A Type 1 font has no tables, and so no face of its own: its glyphs are
// filled from the font as it is, and kept all the same.
void TestGraphics::typeOneFontFromImages()
{
    Drawing drawing{
        QStringLiteral("10:45"),      150.0f, QColor(Qt::yellow), QPoint(20, 400), QTransform(), QImage::Format_RGB32,
        QStringLiteral("Nimbus Sans")};
    QVERIFY(QRawFont::fromFont(fontOf(drawing.points, drawing.family)).fontTable("head").isEmpty());
    const QImage expected = drawnByQt(drawing);
    QVERIFY(differingPixels(expected, blank(drawing.format)) > 0);
    QCOMPARE(differingPixels(drawnByGraphics(drawing), expected), 0);
    QVERIFY(fromKeptImages(drawing));
    QCOMPARE(differingPixels(drawnByGraphics(drawing), expected), 0);
}

// What is kept of a glyph is the glyph: neither the surface it was first
// drawn on (its size, its clip, what was on it) nor what was drawn before
// changes it. A display is painted before its window has the size it is
// laid out for, and the next paints must show every character.
enum class Before { SmallSurface, HalfOnSurface, ClippedAway, InkUnderneath, SmallTextFirst };
Q_DECLARE_METATYPE(Before)

void TestGraphics::keptWhateverCameBefore_data()
{
    QTest::addColumn<Before>("before");
    QTest::newRow("first drawn on a surface too small to hold it") << Before::SmallSurface;
    QTest::newRow("first drawn half on the surface") << Before::HalfOnSurface;
    QTest::newRow("first drawn where the clip hides it") << Before::ClippedAway;
    QTest::newRow("first drawn over other ink") << Before::InkUnderneath;
    // Qt's face for the font moves big outlines after it hints small glyphs
    // of some sizes.
    QTest::newRow("first drawn after a small message") << Before::SmallTextFirst;
}

void TestGraphics::keptWhateverCameBefore()
{
    QFETCH(Before, before);
    const Drawing drawing{QStringLiteral("0:42:43"), 110.0f,       QColor(Qt::blue),
                          QPoint(30, 700),           QTransform(), QImage::Format_RGB32};
    // Laid out for the whole canvas, whatever the image it goes to.
    const auto draw = [&](QImage &image, bool clipped) {
        QPainter painter(&image);
        if (clipped)
            painter.setClipRect(0, 0, 100, 100);
        Graphics g(&painter, canvas.width(), canvas.height());
        g.TextFont = helvetica;
        g.TextSize = drawing.points;
        g.ForeColor = drawing.colour;
        g.DrawString(drawing.text, drawing.at.x(), drawing.at.y());
    };

    QImage first = blank(drawing.format);
    if (before == Before::SmallSurface)
        first = QImage(472, 344, drawing.format);
    else if (before == Before::HalfOnSurface)
        first = QImage(canvas.width(), drawing.at.y() - 40, drawing.format);
    first.fill(before == Before::InkUnderneath ? Qt::white : background);
    if (before == Before::SmallTextFirst) {
        QPainter painter(&first);
        painter.setFont(fontOf(27.186161f));
        painter.setPen(Qt::white);
        painter.drawText(QPointF(10, 60), QStringLiteral("Your Message Goes Here"));
    }
    draw(first, before == Before::ClippedAway);

    // Drawn again on the whole surface, it comes from what was kept, with
    // the pixels of Qt's fill from a fresh face of the font.
    QImage image = blank(drawing.format);
    draw(image, false);
    QImage expected = blank(drawing.format);
    {
        QPainter painter(&expected);
        painter.setFont(fontOf(drawing.points));
        painter.setPen(drawing.colour);
        FontFaces::drawText(&painter, drawing.at, drawing.text);
    }
    QVERIFY(differingPixels(expected, blank(drawing.format)) > 0);
    QCOMPARE(differingPixels(image, expected), 0);
    QVERIFY(fromKeptImages(drawing));
}

void TestGraphics::clockTextsFromImages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("points");
    // From just above Qt's glyph cache to a 4K display's clock.
    for (const QString &text : {QStringLiteral("10:45:07 AM"), QStringLiteral("12:00 PM"), QStringLiteral("-1:23:45"),
                                QStringLiteral("9:59"), QStringLiteral("-0:01"), QStringLiteral("12 Min")}) {
        for (const float points : {49.0f, 150.0f}) {
            QTest::addRow("%s, %g pt", qPrintable(text), double(points)) << text << points;
        }
    }
    QTest::newRow("0:00, 600 px") << QStringLiteral("0:00") << 450.0f;
    QTest::newRow("-11:11, 600 px") << QStringLiteral("-11:11") << 450.0f;
    QTest::newRow("every digit") << QStringLiteral("0123456789") << 150.0f;
}

// The clock and the countdown are drawn every second: they must come from
// kept images, with Qt's pixels.
void TestGraphics::clockTextsFromImages()
{
    QFETCH(QString, text);
    QFETCH(float, points);
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        const Drawing drawing{text, points, QColor(Qt::green), QPoint(30, 700), QTransform(), format};
        const QImage expected = drawnByQt(drawing);
        for (int round = 0; round < 2; ++round) {
            QImage image = blank(format);
            QPainter painter(&image);
            painter.setFont(fontOf(points));
            painter.setPen(drawing.colour);
            QVERIFY2(GlyphImages::instance().draw(&painter, text, drawing.at), qPrintable(formatName(format)));
            painter.end();
            QCOMPARE(differingPixels(image, expected), 0);
        }
    }
}

// Thousands of different big glyphs: what is kept stays within its budget.
// Once it is full, the glyphs of what is on screen stay, and glyphs not
// drawn lately make room for new ones.
void TestGraphics::keptImagesStayWithinBudget()
{
    GlyphImages &images = GlyphImages::instance();
    QImage image = blank(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    const QPointF at(10, 700);
    const auto draw = [&](const QString &text) {
        const bool kept = images.draw(&painter, text, at);
        if (!kept)
            painter.drawText(at, text);
        return kept;
    };
    int first = 0;
    qsizetype most = 0;
    QString onScreen;
    bool refused = false;
    for (int line = 0; line < 90; ++line) {
        // 600 and 200 pixels.
        const bool huge = line % 2 == 0;
        painter.setFont(fontOf(huge ? 450.0f : 150.0f));
        const QString text = ideographs(first, huge ? 3 : 9);
        first += text.size();
        if (draw(text)) {
            if (huge)
                onScreen = text;
        } else {
            refused = true;
        }
        most = qMax(most, images.usage().bytes);
        QVERIFY2(images.usage().bytes <= GlyphImages::budgetBytes,
                 qPrintable(QStringLiteral("%1 bytes after %2 lines").arg(images.usage().bytes).arg(line + 1)));
    }
    QVERIFY(refused);
    QVERIFY(most > GlyphImages::budgetBytes * 3 / 4);
    QVERIFY(images.usage().glyphs < first);

    // What stays on screen keeps its glyphs while the others age.
    painter.setFont(fontOf(450.0f));
    for (int paint = 0; paint < 100; ++paint)
        QVERIFY(draw(onScreen));
    const QString next = ideographs(first, 3);
    image.fill(background);
    QVERIFY(draw(next));
    painter.end();
    QVERIFY(images.usage().bytes <= GlyphImages::budgetBytes);
    QCOMPARE(
        differingPixels(image, drawnByQt({next, 450.0f, Qt::white, at.toPoint(), QTransform(), QImage::Format_RGB32})),
        0);
}

void TestGraphics::inkWithinAscentAndDescent_data()
{
    QTest::addColumn<float>("points");
    QTest::newRow("small") << 9.0f;
    QTest::newRow("medium") << 30.0f;
    QTest::newRow("big, from glyph images") << 150.0f;
}

// The display keeps a message inside its area by the font's ascent and
// descent: the ink of the tallest and deepest letters lies between them,
// and reaches them.
void TestGraphics::inkWithinAscentAndDescent()
{
    QFETCH(float, points);
    const Drawing drawing{QStringLiteral("\u00C9\u00DDgjpq|"), points, Qt::white, QPoint(40, 400), QTransform()};
    const QImage image = drawnByGraphics(drawing);
    QImage probe(canvas, QImage::Format_RGB32);
    QPainter painter(&probe);
    Graphics g(&painter, probe.width(), probe.height());
    g.TextFont = QStringLiteral("Helvetica");
    g.TextSize = points;
    const double top = drawing.at.y() - g.TextAscent();
    const double bottom = drawing.at.y() + g.TextDescent();

    const QRect ink = inkOf(image);
    const QString where = QStringLiteral("ink on rows %1 to %2, font from %3 to %4")
                              .arg(ink.top())
                              .arg(ink.bottom())
                              .arg(top)
                              .arg(bottom);
    QVERIFY2(ink.top() >= std::floor(top) && ink.bottom() < std::ceil(bottom), qPrintable(where));
    // Within a tenth of the height: the accents go as high as the font.
    QVERIFY2(ink.top() - top < (bottom - top) / 10, qPrintable(where));

    g.TextSize = 0.0f;
    QCOMPARE(g.TextAscent(), 0.0);
    QCOMPARE(g.TextDescent(), 0.0);
}

void TestGraphics::leftToQtOnlyAtItsPlace_data()
{
    QTest::addColumn<float>("points");
    QTest::addColumn<QString>("leftText");
    QTest::addColumn<QPoint>("leftAt");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("at");

    // 400 pixels: the minus's ink starts 19 pixels right of the baseline's
    // start, the one's 43.
    const QString overtime = QStringLiteral("-0:01");
    const QPoint pastLeft(-30, 520);
    QTest::newRow("clock past the left edge, then further right")
        << 300.0f << overtime << pastLeft << overtime << QPoint(40, 520);
    QTest::newRow("clock past the left edge, then another at its place")
        << 300.0f << overtime << pastLeft << QStringLiteral("10:00") << pastLeft;
    // 200 pixels: the accent reaches 186 pixels above the baseline, the
    // letters without one 152.
    const QString accented = QStringLiteral("\u00C9cole");
    const QPoint pastTop(30, 170);
    QTest::newRow("accent past the top edge, then lower")
        << 150.0f << accented << pastTop << accented << QPoint(30, 400);
    QTest::newRow("accent past the top edge, then another message at its place")
        << 150.0f << accented << pastTop << QStringLiteral("Ecole") << pastTop;
}

// A line left to Qt is remembered so that its glyphs aren't filled again on
// every paint; that must hold for that very line only. The same text
// elsewhere, or another at its place, still comes from kept images.
void TestGraphics::leftToQtOnlyAtItsPlace()
{
    QFETCH(float, points);
    QFETCH(QString, leftText);
    QFETCH(QPoint, leftAt);
    QFETCH(QString, text);
    QFETCH(QPoint, at);

    const Drawing left{leftText, points, Qt::white, leftAt, QTransform()};
    const QRect leftInk = inkOf(drawnByQt(left));
    QVERIFY2(leftInk.left() == 0 || leftInk.top() == 0,
             qPrintable(QStringLiteral("ink from %1, %2").arg(leftInk.left()).arg(leftInk.top())));
    QVERIFY(!fromKeptImages(left));
    // Left for where its outlines lie, before any glyph was filled and kept:
    // a line whose ink is only found near the edge after filling is not
    // remembered.
    QCOMPARE(GlyphImages::instance().usage().glyphs, 0);

    const Drawing drawing{text, points, Qt::white, at, QTransform()};
    QVERIFY(fromKeptImages(drawing));
    const QImage expected = drawnByQt(drawing);
    QVERIFY(differingPixels(expected, blank(drawing.format)) > 0);
    QCOMPARE(differingPixels(drawnByGraphics(drawing), expected), 0);
}

void TestGraphics::noTextBelowOnePixel_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<float>("points");
    QTest::addColumn<bool>("drawn");

    // Qt rounds a size to 0.01 pixel, then to whole pixels: 0.495 pixel is
    // the first with one, which the nearest float to each edge just makes.
    QTest::newRow("96 dpi, a message of 1 MB at 1920 x 1080") << 96 << 0.011f << false;
    QTest::newRow("96 dpi, just below the edge") << 96 << std::nextafter(0.37125f, 0.0f) << false;
    QTest::newRow("96 dpi, at the edge") << 96 << 0.37125f << true;
    QTest::newRow("72 dpi, just below the edge") << 72 << std::nextafter(0.495f, 0.0f) << false;
    QTest::newRow("72 dpi, at the edge") << 72 << 0.495f << true;
    QTest::newRow("144 dpi, just below the edge") << 144 << std::nextafter(0.2475f, 0.0f) << false;
    QTest::newRow("144 dpi, at the edge") << 144 << 0.2475f << true;
    QTest::newRow("72 dpi, a size with a pixel at 144 dpi") << 72 << 0.3f << false;
    QTest::newRow("144 dpi, the same size") << 144 << 0.3f << true;
}

// A size too small for one pixel on the surface draws and measures nothing:
// Qt would match it with whichever font it has at a size of its own, never
// the one asked for. From one pixel on, Qt matches the font asked for and
// the text is drawn.
void TestGraphics::noTextBelowOnePixel()
{
    QFETCH(int, dpi);
    QFETCH(float, points);
    QFETCH(bool, drawn);

    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QCOMPARE(image.logicalDpiY(), dpi);
    image.fill(background);
    const QImage untouched = image;
    QPainter painter(&image);
    Graphics g(&painter, image.width(), image.height());
    g.TextFont = helvetica;
    g.TextSize = points;
    g.ForeColor = Qt::white;

    const QString asked = QFontInfo(fontOf(18.0f)).family();
    QCOMPARE(QFontInfo(QFont(g.currentFont(), &image)).family() == asked, drawn);

    const QString text = QStringLiteral("Please Slow Down");
    QCOMPARE(g.StringHeight(text, 15000) > 0, drawn);
    QCOMPARE(g.StringWidth(text) > 0.0, drawn);
    QCOMPARE(g.TextAscent() > 0.0, drawn);
    QCOMPARE(g.TextDescent() > 0.0, drawn);
    QCOMPARE(g.PlaceOfLine(50) == Graphics::LinePlace::OnSurface, drawn);
    g.DrawString(text, 10, 50);
    painter.end();
    QCOMPARE(image != untouched, drawn);
}

// A line's place goes from above the surface, through where it can fall on
// it, to below it, as its baseline goes down; a line said to be off the
// surface leaves no ink on it where Qt draws it. The text's ink reaches
// beyond the font's ascent and descent, as stacked accents and marks below
// do, so that a place told by the ascent and descent alone leaves some.
void TestGraphics::placeOfLine()
{
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    Graphics g(&painter, image.width(), image.height());
    g.TextFont = helvetica;
    g.TextSize = 20.0f;
    // A tilde over a circumflex; a ring and a dot below, a line below.
    const QString text = QStringLiteral("\u1EAAq\u0325\u0323g\u0332");
    const auto inkAt = [&g, &image, &text](int y) {
        QImage drawn(image.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(background);
        QPainter qt(&drawn);
        qt.setFont(g.currentFont());
        qt.setPen(Qt::white);
        qt.drawText(QPointF(10, y), text);
        qt.end();
        return inkOf(drawn);
    };
    const int middle = image.height() / 2;
    const QRect ink = inkAt(middle);
    QVERIFY2(middle - ink.top() > g.TextAscent() && ink.bottom() + 1 - middle > g.TextDescent(),
             qPrintable(QStringLiteral("ink from %1 above the baseline to %2 below it, the font from %3 to %4")
                            .arg(middle - ink.top())
                            .arg(ink.bottom() + 1 - middle)
                            .arg(g.TextAscent())
                            .arg(g.TextDescent())));
    QList<Graphics::LinePlace> places;
    for (int y = -200; y <= 300; ++y) {
        const Graphics::LinePlace place = g.PlaceOfLine(y);
        if (place != Graphics::LinePlace::OnSurface)
            QVERIFY2(inkAt(y).isEmpty(), qPrintable(QStringLiteral("ink from a line at %1").arg(y)));
        if (places.isEmpty() || places.last() != place)
            places << place;
    }
    const QList<Graphics::LinePlace> inOrder{Graphics::LinePlace::Above, Graphics::LinePlace::OnSurface,
                                             Graphics::LinePlace::Below};
    QCOMPARE(places, inOrder);
}

void TestGraphics::measuredAsDrawn_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("tab") << QStringLiteral("Name\tRoom");
    QTest::newRow("ten tabs") << QStringLiteral("Jane Doe") + QString(10, QLatin1Char('\t')) + QStringLiteral("Room 4");
    // Vertical tab, form feed, next line, line and paragraph separators.
    QTest::newRow("line breaks") << QStringLiteral("Doors\vopen\fat\u0085nine\u2028or\u2029so");
    // Zero-width space, non-joiner, joiner, word joiner, byte order mark,
    // soft hyphen.
    QTest::newRow("zero-width characters")
        << QStringLiteral("Zero\u200Bwidth\u200Cnon\u200Djoin\u2060word\uFEFFsoft\u00ADhyphen");
    QTest::newRow("emoji joined") << QStringLiteral("Family \U0001F468\u200D\U0001F469\u200D\U0001F467 here");
    QTest::newRow("direction marks") << QStringLiteral(
        "Room\u200E 4\u200F to\u061C \u202Ahall\u202C \u2066B\u2069 \u202Bend");
    QTest::newRow("control characters") << QStringLiteral(
        "Bell\u0007ring\u001Bescape\u007Fdelete\u0080and\u009Fend\u0000nul");
    // Qt's separator of a text's length variants.
    QTest::newRow("string terminator") << QStringLiteral("Speaker\u009CRoom");
}

// A text measures what its drawing takes: the characters that Qt draws
// without a glyph of their own, or as a box, move what follows them by what
// they add to the width, drawn by Qt at a small size, and at a big one from
// kept images and, in a half-transparent colour, from faces of their own.
// The width grows with the size, so that a text fitted by scaling its width
// fits; a tab leaves no less room than a blank.
void TestGraphics::measuredAsDrawn()
{
    QFETCH(QString, text);
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral("[\\p{Cc}\\p{Cf}\\p{Zl}\\p{Zp}]")));
    QString blanks = text;
    blanks.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const auto widthOf = [](const QString &measured, float points) {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        Graphics g(&painter, image.width(), image.height());
        g.TextFont = helvetica;
        g.TextSize = points;
        return g.StringWidth(measured);
    };
    const auto drawnEnd = [](const QString &drawn, float points, const QColor &colour) {
        return inkOf(drawnByGraphics({drawn, points, colour, QPoint(20, 400), QTransform()})).right();
    };

    const struct
    {
        float points;
        QColor colour;
    } sizes[] = {{14.0f, Qt::white}, {60.0f, Qt::white}, {60.0f, QColor(255, 255, 0, 128)}};
    for (const auto &size : sizes) {
        const double measured = widthOf(text, size.points) - widthOf(plain, size.points);
        const int drawn = drawnEnd(text, size.points, size.colour) - drawnEnd(plain, size.points, size.colour);
        const QString where = QStringLiteral("%1 pt, alpha %2: measured %3 more than without, drawn %4 more")
                                  .arg(double(size.points))
                                  .arg(size.colour.alpha())
                                  .arg(measured)
                                  .arg(drawn);
        QVERIFY2(qAbs(measured - drawn) <= 1.0, qPrintable(where));
        if (blanks != text)
            QVERIFY2(drawnEnd(text, size.points, size.colour) >= drawnEnd(blanks, size.points, size.colour),
                     qPrintable(where));
    }
    const double small = widthOf(text, 14.0f);
    const double big = widthOf(text, 60.0f);
    QVERIFY2(qAbs(big - small * 60.0 / 14.0) <= 0.02 * big,
             qPrintable(QStringLiteral("%1 wide at 14 pt, %2 at 60 pt").arg(small).arg(big)));
}

// Run with the reference variables set, the program draws one case as Qt
// draws it and ends; otherwise it is the test.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    const QString folder = qEnvironmentVariable(referenceFolderVariable);
    if (!folder.isEmpty()) {
        TestSupport::init();
        return drawReferences(folder, qEnvironmentVariableIntValue(referenceCaseVariable));
    }
    TestGraphics test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_graphics.moc"
