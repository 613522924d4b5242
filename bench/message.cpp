// What huge messages cost: a tick with a message of 100,000 characters and
// of 1 MB against a tick with the default message, and with 1 MB in the
// editor, Apply, Save, a keystroke, and the Producer window's own repaint
// against a bare Qt editor's that holds the same text.
#include "benchsupport.h"

#include "display/ContainerView.h"
#include "producer/ContainerProducer.h"
#include "support/panelfixture.h"
#include "support/testsupport.h"
#include "windows/WindowProducer.h"

#include <QApplication>
#include <QTextEdit>
#include <QtTest>

#include <utility>

using namespace BenchSupport;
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

// Words up to the given number of characters; the last one tells texts of
// the same length apart.
QString message(qsizetype characters, QChar last)
{
    const QString words = QStringLiteral("Please wrap up your point and take questions ");
    QString text = words.repeated(characters / words.size() + 1);
    text.truncate(characters - 1);
    return text + last;
}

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
    const QString hundredThousand = message(100000, QLatin1Char('a'));
    const QString megabyte = message(1000000, QLatin1Char('a'));
    const QString otherMegabyte = message(1000000, QLatin1Char('b'));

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
