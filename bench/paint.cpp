// What one paint of the display costs at full HD and at 4K, against plain
// QPainter calls that draw the same texts at the same sizes and places.
#include "benchsupport.h"

#include "display/ContainerView.h"
#include "support/paintreference.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QImage>

using namespace BenchSupport;
using namespace PaintReference;

namespace {

constexpr int rounds = 41;
constexpr double targetRatio = 1.5;

template <class Draw>
double cpuMsOf(Draw draw)
{
    const double start = processCpuMs();
    draw();
    return processCpuMs() - start;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing on an image needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestSupport::init();

    bool met = true;
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        ContainerView view;
        configureCountdown(view, size);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        const Reference reference = plan(view, image);
        if (reference.texts.size() != 4)
            return cannotMeasure(QStringLiteral("the message no longer wraps to three lines"));

        // The reference is only a yardstick if it draws the very same pixels.
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        drawn.fill(Qt::transparent);
        paintDisplay(view, painted);
        paintReference(reference, drawn);
        if (painted != drawn)
            return cannotMeasure(QStringLiteral("the paint and the reference draw different pixels"));

        // In turn, so that both see the same machine load.
        std::vector<double> paints;
        std::vector<double> references;
        for (int i = 0; i < rounds; ++i) {
            paints.push_back(cpuMsOf([&] { paintDisplay(view, image); }));
            references.push_back(cpuMsOf([&] { paintReference(reference, image); }));
        }
        Figure figure;
        figure.name = QStringLiteral("paint %1x%2").arg(size.width()).arg(size.height());
        figure.unit = QStringLiteral("ms CPU");
        figure.median = median(paints);
        figure.reference = median(references);
        figure.hasReference = true;
        figure.target = targetRatio;
        met = report(figure) && met;
    }
    return met ? 0 : 1;
}
