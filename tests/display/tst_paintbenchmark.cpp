#include "display/ColorNames.h"
#include "display/ContainerView.h"
#include "display/DisplayLayout.h"
#include "support/testsupport.h"
#include "toolkit/graphics.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QtTest>
#include <vector>

// What one paint of a 4K display costs, against plain QPainter calls that
// draw the same texts at the same sizes and places with nothing measured.
namespace {

const QSize size(3840, 2160);

void configure(ContainerView &view)
{
    view.TimeWidth = size.width();
    view.TimeHeight = size.height() / 2.0;
    view.MessageHeight = size.height() / 2.0;
    view.ColorBackground = QStringLiteral("Black");
    view.ColorTime = QStringLiteral("Lime");
    view.ColorMessage = QStringLiteral("White");
    view.DisplayingTime = false;
    view.DisplayingCountdown = true;
    view.CountdownText = QStringLiteral("12:34");
    view.Message = QStringLiteral("Please wrap up your current point and move on to the questions from the audience now");
    view.preview = true;
}

struct Text
{
    QFont font;
    QColor colour;
    QPoint at;
    QString text;
};

// The reference's calls, worked out once, outside the timing.
struct Reference
{
    QColor background;
    QRect area;
    std::vector<Text> texts;
    std::array<QRect, 4> bars;

    void draw(QPainter &p) const
    {
        p.fillRect(area, background);
        for (const Text &t : texts) {
            p.setFont(t.font);
            p.setPen(t.colour);
            p.drawText(t.at, t.text);
        }
        for (const QRect &bar : bars)
            p.fillRect(bar, ColorNames::previewFrame);
    }
};

Reference plan(const ContainerView &view, QImage &image)
{
    using namespace DisplayLayout;
    QPainter painter(&image);
    Graphics g(&painter, image.width(), image.height());
    auto lineHeight = [&g] { return g.StringHeight(lineHeightText, lineHeightWrapWidth); };
    Reference r;
    r.background = ColorNames::colorOf(view.ColorBackground, ColorNames::fallbackBackground);
    r.area = backgroundRect(view.TimeWidth, view.TimeHeight);

    g.TextFont = fontName;
    g.TextSize = startSize;
    const QString measure = timeMeasureText(view.CountdownText);
    g.TextSize = timeHeightFittedSize(g.TextSize, view.TimeHeight, lineHeight());
    g.TextSize = widthLimitedSize(g.TextSize, view.TimeWidth, g.StringWidth(measure));
    r.texts.push_back({g.currentFont(), ColorNames::colorOf(view.ColorTime, ColorNames::fallbackTime),
                       QPoint(centredLeft(view.TimeWidth, g.StringWidth(measure)),
                              timeBaseline(lineHeight(), view.TimeHeight)),
                       view.CountdownText});

    g.TextSize = startSize;
    const WrappedMessage wrapped = wrapMessage(view.Message, lineHeight());
    g.TextSize = messageHeightFittedSize(g.TextSize, view.MessageHeight, wrapped.blockHeight);
    g.TextSize = widthLimitedSize(g.TextSize, view.TimeWidth, g.StringWidth(wrapped.joined));
    for (qsizetype i = 0; i < wrapped.lines.size(); ++i) {
        r.texts.push_back({g.currentFont(), ColorNames::colorOf(view.ColorMessage, ColorNames::fallbackMessage),
                           QPoint(centredLeft(view.TimeWidth, g.StringWidth(wrapped.lines.at(i))),
                                  messageBaseline(i, lineHeight(), messageLineCount(view.Message),
                                                  view.MessageHeight, view.TimeHeight)),
                           wrapped.lines.at(i)});
    }
    r.bars = previewBars(view.TimeWidth, view.TimeHeight);
    return r;
}

void paintDisplay(ContainerView &view, QImage &image)
{
    QPainter painter(&image);
    Graphics g(&painter, image.width(), image.height());
    view.CanvasTime_Paint(view.CanvasTime(), &g);
}

void paintReference(const Reference &reference, QImage &image)
{
    QPainter painter(&image);
    reference.draw(painter);
}

} // namespace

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
    configure(m_view);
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
