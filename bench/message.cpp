// What huge messages cost: a tick with a message of 100,000 characters and
// of 1 MB against a tick with the default message; a tick with 1 MB in as
// many lines as still have a height, most of them below the canvas, against
// a tick with the default message and Qt's drawing of the lines that show;
// and with 1 MB in the editor, Apply, Save, a keystroke, and the Producer
// window's own repaint against a bare Qt editor's that holds the same text.
#include "benchsupport.h"

#include "display/ContainerView.h"
#include "producer/ContainerProducer.h"
#include "support/longmessages.h"
#include "support/paintreference.h"
#include "support/panelfixture.h"
#include "support/testsupport.h"
#include "windows/WindowProducer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>
#include <utility>

using namespace BenchSupport;
using namespace PaintReference;
using PanelFixture::paintNow;
using PanelFixture::tickAndPaint;

namespace {

constexpr int ticks = 60;
constexpr int repaints = 30;
constexpr int edits = 5;
// A tick with an unchanged message costs about what one with a short
// message costs, whatever its length.
constexpr double tickRatioTarget = 1.5;
// Apply and Save with a message of 1 MB, and a keystroke in it, within a
// second; the Producer window still repaints ten times a second.
constexpr double applyTargetMs = 1000;
constexpr double saveTargetMs = 1000;
constexpr double keystrokeTargetMs = 1000;
// The window draws the editor and two displays; the editor's text is most
// of the cost (measured: 0.96 to 1.04 of the bare editor's, four runs at
// once included).
constexpr double repaintRatioTarget = 1.25;
const QSize presenterSize(1920, 1080);

// The most lines a message at 1920x1080 has where they still have a height
// in the tests' fonts: one more, and the size is too small for a pixel.
constexpr int linesWithHeight = 499;
// A tick with lines that show costs a tick with the default message and
// Qt's drawing of those lines, and little more; those that don't show cost
// nothing (measured: 0.99 to 1.19, and 1.51 to 1.84 where a paint walked
// over every line).
constexpr double linesRatioTarget = 1.4;

// 1 MB in as many lines as have a height: on the canvas and a little beyond
// it, words of 29 letters, each a line; below it, lines of web addresses
// without a blank, which a walk over every line would split on every paint.
QString megabyteInLinesWithHeight()
{
    constexpr int shortLines = 200;
    const QString word(29, QLatin1Char('a'));
    const QString address = QStringLiteral("https://events.example.org/2026/sessions/");
    const qsizetype longLength = (1000000 - shortLines * (word.size() + 1)) / (linesWithHeight - shortLines);
    const QString longLine = address.repeated(longLength / address.size() + 1).left(longLength - 1);
    QStringList lines;
    for (int i = 0; i < linesWithHeight; ++i)
        lines << (i < shortLines ? word : longLine);
    return lines.join(QLatin1Char(' '));
}

// A tick with a message of many lines against Qt's drawing of those that
// show, with how many show.
struct LinesTick
{
    double tickMs = -1;
    double qtMs = -1;
    qsizetype showing = 0;
};

class Bench
{
public:
    WindowProducer *producer = nullptr;
    ContainerProducer *panel = nullptr;
    ContainerView *presented = nullptr;

    // Puts the text into the editor and applies it.
    void apply(const QString &text)
    {
        panel->TextAreaMessage()->setText(text);
        panel->PushButtonApply()->Push();
        paintNow();
    }

    // The median CPU time of a tick, or a negative value when the ticks
    // don't reach the screens with the message.
    double tickMs(const QString &text)
    {
        apply(text);
        if (presented->Message != text)
            return -1;
        Canvas *mirror = panel->ContainerView1()->CanvasTime();
        PaintWitness witness;
        mirror->installEventFilter(&witness);
        presented->CanvasTime()->installEventFilter(&witness);
        tickAndPaint();
        mirror->removeEventFilter(&witness);
        presented->CanvasTime()->removeEventFilter(&witness);
        if (!witness.painted.contains(mirror) || !witness.painted.contains(presented->CanvasTime()))
            return -1;
        std::vector<double> samples;
        for (int i = 0; i < ticks; ++i) {
            const double start = processCpuMs();
            tickAndPaint();
            samples.push_back(processCpuMs() - start);
        }
        return median(samples);
    }

    // The median CPU times of a tick with the text and of Qt's own drawing of
    // the message lines that show on the Presenter window, in turn, so that
    // both see the same machine load; negative times when the ticks don't
    // reach the screens with the message.
    LinesTick tickAgainstQtMs(const QString &text)
    {
        LinesTick result;
        if (tickMs(text) < 0)
            return result;
        QImage image(presented->CanvasTime()->size(), QImage::Format_ARGB32_Premultiplied);
        std::vector<Text> lines = plan(*presented, image).texts;
        // The plan's first text is the time.
        lines.erase(lines.begin());
        const auto hidden = [&image](const Text &t) {
            const QRectF box = QFontMetricsF(t.font, &image).boundingRect(t.text).translated(t.at);
            return !box.intersects(image.rect());
        };
        lines.erase(std::remove_if(lines.begin(), lines.end(), hidden), lines.end());
        std::vector<double> samples;
        std::vector<double> references;
        for (int i = 0; i < ticks; ++i) {
            double start = processCpuMs();
            tickAndPaint();
            samples.push_back(processCpuMs() - start);
            start = processCpuMs();
            QPainter painter(&image);
            for (const Text &t : lines) {
                painter.setFont(t.font);
                painter.setPen(t.colour);
                painter.drawText(t.at, t.text);
            }
            painter.end();
            references.push_back(processCpuMs() - start);
        }
        result.tickMs = median(samples);
        result.qtMs = median(references);
        result.showing = qsizetype(lines.size());
        return result;
    }

    // The median CPU times of the Producer window's repaint with the text in
    // its editor, and of a bare Qt editor's with the same text in a window of
    // the same size, or negative values when a repaint doesn't reach the
    // editors and the display in view.
    std::pair<double, double> repaintMs(const QString &text)
    {
        const std::pair<double, double> failed{-1, -1};
        panel->TextAreaMessage()->setText(text);
        QTextEdit bare;
        bare.setPlainText(text);
        bare.resize(producer->size());
        bare.show();
        paintNow();
        ContainerView *inView =
            panel->ContainerView1()->Left() > -10000 ? panel->ContainerView1() : panel->ContainerPreview();
        QWidget *editor = panel->TextAreaMessage()->viewport();
        PaintWitness witness;
        editor->installEventFilter(&witness);
        inView->CanvasTime()->installEventFilter(&witness);
        bare.viewport()->installEventFilter(&witness);
        std::vector<double> samples;
        std::vector<double> references;
        // In turn, so that both see the same machine load.
        for (int i = 0; i < repaints; ++i) {
            witness.painted.clear();
            // The whole window painted at once, as when it is uncovered.
            double start = processCpuMs();
            producer->grab();
            samples.push_back(processCpuMs() - start);
            start = processCpuMs();
            bare.grab();
            references.push_back(processCpuMs() - start);
            if (!witness.painted.contains(editor) || !witness.painted.contains(inView->CanvasTime()) ||
                !witness.painted.contains(bare.viewport()))
                return failed;
        }
        return {median(samples), median(references)};
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // The paints land in the offscreen platform's backing store, so the
    // figures hold no display server's work.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    useTestFonts();
    QApplication application(argc, argv);
    TestSupport::init();

    Bench b;
    b.producer = PanelFixture::stoppedProducer();
    b.panel = b.producer->ContainerProducer1();
    b.presented = PanelFixture::presenterAt(presenterSize);
    if (!b.presented)
        return cannotMeasure(QStringLiteral("the Presenter window did not take 1920x1080"));

    bool met = true;
    const auto report = [&met](const QString &name, const QString &unit, double value, double reference,
                               double target) {
        Figure figure;
        figure.name = name;
        figure.unit = unit;
        figure.median = value;
        figure.reference = reference;
        figure.hasReference = reference > 0;
        figure.target = target;
        met = BenchSupport::report(figure) && met;
    };

    const QString shortMessage = QStringLiteral("Your Message Goes Here");
    const QString hundredThousand = LongMessages::ofLength(100000, QLatin1Char('a'));
    const QString megabyte = LongMessages::ofLength(1000000, QLatin1Char('a'));
    const QString otherMegabyte = LongMessages::ofLength(1000000, QLatin1Char('b'));

    const double shortTick = b.tickMs(shortMessage);
    const double longTick = b.tickMs(hundredThousand);
    const double hugeTick = b.tickMs(megabyte);
    if (shortTick < 0 || longTick < 0 || hugeTick < 0)
        return cannotMeasure(
            QStringLiteral("a tick does not paint the message on the mirror and the Presenter window"));
    report(QStringLiteral("tick 1920x1080, 100,000-character message"), QStringLiteral("ms CPU"), longTick, shortTick,
           tickRatioTarget);
    report(QStringLiteral("tick 1920x1080, 1 MB message"), QStringLiteral("ms CPU"), hugeTick, shortTick,
           tickRatioTarget);

    const LinesTick lines = b.tickAgainstQtMs(megabyteInLinesWithHeight());
    if (lines.tickMs < 0)
        return cannotMeasure(
            QStringLiteral("a tick does not paint the message on the mirror and the Presenter window"));
    if (lines.showing == 0 || lines.showing >= linesWithHeight)
        return cannotMeasure(QStringLiteral("%1 of the %2 lines show, where some but not all should")
                                 .arg(lines.showing)
                                 .arg(linesWithHeight));
    report(QStringLiteral("tick 1920x1080, 1 MB in %1 lines, %2 shown").arg(linesWithHeight).arg(lines.showing),
           QStringLiteral("ms CPU"), lines.tickMs, shortTick + lines.qtMs, linesRatioTarget);

    // Each Apply brings a message the displays haven't measured yet.
    std::vector<double> applies;
    for (int i = 0; i < edits; ++i) {
        b.panel->TextAreaMessage()->setText(i % 2 ? megabyte : otherMegabyte);
        paintNow();
        const double start = processCpuMs();
        b.panel->PushButtonApply()->Push();
        paintNow();
        applies.push_back(processCpuMs() - start);
    }
    if (b.presented->Message.size() != megabyte.size())
        return cannotMeasure(QStringLiteral("Apply does not bring the message to the Presenter window"));
    report(QStringLiteral("Apply, 1 MB message"), QStringLiteral("ms CPU"), median(applies), 0, applyTargetMs);

    // Writing the file: wall time.
    std::vector<double> saves;
    for (int i = 0; i < edits; ++i) {
        b.apply(i % 2 ? megabyte : otherMegabyte);
        const double start = wallMs();
        b.panel->PushButtonSave()->Push();
        saves.push_back(wallMs() - start);
    }
    if (!TestSupport::messages().isEmpty())
        return cannotMeasure(QStringLiteral("Save reported: ") + TestSupport::messages().join(QLatin1Char(' ')));
    report(QStringLiteral("Save, 1 MB message"), QStringLiteral("ms wall"), median(saves), 0, saveTargetMs);

    // One key typed at the end of the message, with what it repaints.
    TextArea *editor = b.panel->TextAreaMessage();
    editor->setText(megabyte);
    paintNow();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    std::vector<double> keys;
    for (int i = 0; i < edits; ++i) {
        const double start = processCpuMs();
        QTest::keyClick(editor, Qt::Key_A);
        paintNow();
        keys.push_back(processCpuMs() - start);
    }
    if (b.panel->ContainerPreview()->Message.size() != megabyte.size() + edits)
        return cannotMeasure(QStringLiteral("the keystrokes do not reach the preview"));
    report(QStringLiteral("keystroke in the editor, 1 MB message"), QStringLiteral("ms CPU"), median(keys), 0,
           keystrokeTargetMs);

    // Qt's editor works out its text's character attributes again for each
    // paint: with 1 MB in one paragraph that is most of the figure, and the
    // yardstick's.
    const auto [repaint, bareRepaint] = b.repaintMs(megabyte);
    if (repaint < 0)
        return cannotMeasure(QStringLiteral("a repaint does not reach the editors and the display"));
    report(QStringLiteral("Producer window repaint, 1 MB message"), QStringLiteral("ms CPU"), repaint, bareRepaint,
           repaintRatioTarget);

    return met ? 0 : 1;
}
