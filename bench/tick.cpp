// What one tick of the Producer window's clock costs at full HD: the
// refresh of the panel, its displays and the Presenter window, and the
// paints that follow, in process CPU time; with a long message of colour
// emoji, against Qt's own drawing of the same texts.
#include "benchsupport.h"

#include "display/ContainerView.h"
#include "producer/ContainerProducer.h"
#include "support/paintreference.h"
#include "support/panelfixture.h"
#include "support/testsupport.h"
#include "windows/WindowPresenter.h"
#include "windows/WindowProducer.h"

#include <QApplication>

using namespace BenchSupport;
using namespace PaintReference;

namespace {

constexpr int ticks = 60;
constexpr double targetMs = 2.0;
constexpr int emojiCharacters = 3000;
constexpr double targetRatio = 1.5;
const QSize presenterSize(1920, 1080);

// Whether a tick reaches the screens.
bool paintsBoth(WindowProducer *producer)
{
    Canvas *mirror = producer->ContainerProducer1()->ContainerView1()->CanvasTime();
    Canvas *presented = WindowPresenter::Instance()->ContainerView1()->CanvasTime();
    PaintWitness witness;
    mirror->installEventFilter(&witness);
    presented->installEventFilter(&witness);
    PanelFixture::tickAndPaint();
    mirror->removeEventFilter(&witness);
    presented->removeEventFilter(&witness);
    return witness.painted.contains(mirror) && witness.painted.contains(presented);
}

double tickCpuMs()
{
    const double start = processCpuMs();
    PanelFixture::tickAndPaint();
    return processCpuMs() - start;
}

// The median CPU time of a tick, or a negative value when the ticks don't
// reach the screens.
double measure(WindowProducer *producer)
{
    if (!paintsBoth(producer))
        return -1;
    std::vector<double> samples;
    for (int i = 0; i < ticks; ++i)
        samples.push_back(tickCpuMs());
    return median(samples);
}

} // namespace

int main(int argc, char *argv[])
{
    // The paints land in the offscreen platform's backing store, so the
    // figure holds no display server's work.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    useTestFonts();
    QApplication application(argc, argv);
    TestSupport::init();

    WindowProducer *producer = PanelFixture::stoppedProducer();
    ContainerView *presented = PanelFixture::presenterAt(presenterSize);
    if (!presented)
        return cannotMeasure(QStringLiteral("the Presenter window did not take 1920x1080"));

    ContainerProducer *panel = producer->ContainerProducer1();
    panel->PushButtonApply()->Push();
    if (!presented->DisplayingTime)
        return cannotMeasure(QStringLiteral("after Apply the Presenter window does not show the time"));

    bool met = true;
    const auto report = [&met](const QString &name, double ms) {
        Figure figure;
        figure.name = name;
        figure.unit = QStringLiteral("ms CPU");
        figure.median = ms;
        figure.target = targetMs;
        met = BenchSupport::report(figure) && met;
    };

    const double timeOfDay = measure(producer);
    if (timeOfDay < 0)
        return cannotMeasure(QStringLiteral("a tick does not paint both the mirror and the Presenter window"));
    report(QStringLiteral("tick 1920x1080, time of day"), timeOfDay);

    // The countdown with seconds: a text that changes on every tick.
    PopupMenu *format = panel->PopupMenuDisplayFormat();
    const int withSeconds = format->findText(QStringLiteral("12:00:00"));
    if (withSeconds < 0)
        return cannotMeasure(QStringLiteral("the format chooser has no format with seconds"));
    panel->RadioButtonCountdown(0)->setValue(true);
    format->setListIndex(withSeconds);
    panel->PushButtonApply()->Push();
    const QString before = presented->CountdownText;
    PanelFixture::tickAndPaint();
    if (!presented->DisplayingCountdown || presented->DisplayingTime || presented->CountdownText == before)
        return cannotMeasure(QStringLiteral("the Presenter window does not count down by the second"));
    const double countdown = measure(producer);
    if (countdown < 0)
        return cannotMeasure(QStringLiteral("a tick does not paint both the mirror and the Presenter window"));
    report(QStringLiteral("tick 1920x1080, countdown h:mm:ss"), countdown);

    // A long message full of colour emoji.
    QString emoji;
    const QStringList pieces{QStringLiteral("Time's up 😀 "), QStringLiteral("👍🏽 "), QStringLiteral("⏰✓ "),
                             QStringLiteral("🎤🎉 ")};
    for (int i = 0; emoji.size() < emojiCharacters; ++i)
        emoji += pieces.at(i % pieces.size());
    panel->TextAreaMessage()->setText(emoji);
    panel->PushButtonApply()->Push();
    if (presented->Message != panel->TextAreaMessage()->Text())
        return cannotMeasure(QStringLiteral("the Presenter window does not show the new message"));
    if (!paintsBoth(producer))
        return cannotMeasure(QStringLiteral("a tick does not paint both the mirror and the Presenter window"));
    // Most of it is Qt's own text drawing, which has to shape every line of
    // the message on three displays, and shaping decodes every colour emoji:
    // its yardstick is plain QPainter drawing of the same texts on the three.
    std::vector<std::pair<Reference, QImage>> displays;
    for (ContainerView *view : {presented, panel->ContainerView1(), panel->ContainerPreview()}) {
        QImage image(view->CanvasTime()->size(), QImage::Format_ARGB32_Premultiplied);
        Reference reference = plan(*view, image);
        displays.emplace_back(std::move(reference), std::move(image));
    }
    std::vector<double> emojiTicks;
    std::vector<double> drawings;
    // In turn, so that both see the same machine load.
    for (int i = 0; i < ticks; ++i) {
        emojiTicks.push_back(tickCpuMs());
        const double start = processCpuMs();
        for (auto &[reference, image] : displays)
            paintReference(reference, image);
        drawings.push_back(processCpuMs() - start);
    }
    Figure withEmoji;
    withEmoji.name = QStringLiteral("tick 1920x1080, %1 characters of emoji").arg(emoji.size());
    withEmoji.unit = QStringLiteral("ms CPU");
    withEmoji.median = median(emojiTicks);
    withEmoji.reference = median(drawings);
    withEmoji.hasReference = true;
    withEmoji.target = targetRatio;
    met = BenchSupport::report(withEmoji) && met;

    return met ? 0 : 1;
}
