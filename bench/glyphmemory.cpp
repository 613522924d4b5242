// What the kept glyph images really take, the allocator's and the system's
// share included: the process's anonymous resident memory before and after
// a long message of ideographs, all different, drawn at 200 and at 600
// pixels on a 4K display, against the images' budget.
#include "benchsupport.h"

#include "support/testsupport.h"
#include "toolkit/glyphimages.h"
#include "toolkit/graphics.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

using namespace BenchSupport;

namespace {

constexpr int ideographs = 4000;
const QSize display(3840, 2160);

// Anonymous resident memory in MB: the heap and every private mapping, not
// the font files the system maps in.
double anonymousMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

QString message()
{
    QString text;
    for (int i = 0; i < ideographs; ++i)
        text += QChar(char16_t(0x4e00 + i));
    return text;
}

// Draws the message in lines that fit the display, at the size given in
// points.
void drawMessage(Graphics &g, float points, int perLine)
{
    g.TextSize = points;
    const QString text = message();
    const int height = g.StringHeight(QStringLiteral("A"), 15000);
    for (qsizetype first = 0; first < text.size(); first += perLine)
        g.DrawString(text.mid(first, perLine), 20, height);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    useTestFonts();
    QApplication application(argc, argv);
    TestSupport::init();

    QImage image(display, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    Graphics g(&painter, image.width(), image.height());
    g.TextFont = QStringLiteral("Helvetica");
    g.ForeColor = Qt::white;
    // Fonts, the layout engine and the first glyphs set up before counting.
    drawMessage(g, 150.0f, 18);
    GlyphImages::instance().clear();
    const double before = anonymousMb();

    drawMessage(g, 150.0f, 18);
    drawMessage(g, 450.0f, 6);
    drawMessage(g, 150.0f, 18);
    const double after = anonymousMb();
    if (before < 0 || after < 0)
        return cannotMeasure(QStringLiteral("the process's resident memory can't be read"));
    if (GlyphImages::instance().usage().glyphs == 0)
        return cannotMeasure(QStringLiteral("no glyph images were kept"));

    Figure figure;
    figure.name = QStringLiteral("glyph images after %1 ideographs").arg(ideographs);
    figure.unit = QStringLiteral("MB");
    figure.median = after - before;
    figure.target = double(GlyphImages::budgetBytes) / (1024 * 1024);
    return report(figure) ? 0 : 1;
}
