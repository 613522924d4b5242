// What one paint of the display costs at full HD and at 4K, against plain
// QPainter calls that draw the same texts at the same sizes and places: a
// still display, a countdown whose digits change every second, and the
// first paint after the message changed.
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

// Why the paint is no measure against the reference: they draw different
// pixels, or some text of theirs shows no ink. Empty when it is one.
QString differentDrawing(ContainerView &view, const Reference &reference, QSize size)
{
    QImage painted(size, QImage::Format_ARGB32_Premultiplied);
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    drawn.fill(Qt::transparent);
    paintDisplay(view, painted);
    paintReference(reference, drawn);
    if (painted != drawn)
        return QStringLiteral("the paint and the reference draw different pixels");
    const QStringList inkless = textsWithoutInk(reference, painted);
    if (!inkless.isEmpty())
        return QStringLiteral("the paint draws no ink for \"%1\"").arg(inkless.join(QStringLiteral("\", \"")));
    return QString();
}

bool reportRatio(const QString &name, const std::vector<double> &paints, const std::vector<double> &references)
{
    Figure figure;
    figure.name = name;
    figure.unit = QStringLiteral("ms CPU");
    figure.median = median(paints);
    figure.reference = median(references);
    figure.hasReference = true;
    figure.target = targetRatio;
    return report(figure);
}

// A minute of a countdown, one text a second.
QStringList minuteOfCountdown()
{
    QStringList texts;
    for (int second = 0; second < 60; ++second)
        texts << QStringLiteral("12:%1").arg(59 - second, 2, 10, QLatin1Char('0'));
    return texts;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing on an image needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    useTestFonts();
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

        // The reference is only a yardstick if it draws the very same pixels,
        // and the texts show.
        if (const QString why = differentDrawing(view, reference, size); !why.isEmpty())
            return cannotMeasure(why);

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

    // Two minutes of a countdown: every paint shows another text.
    const QStringList minute = minuteOfCountdown();
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        ContainerView view;
        configureCountdown(view, size);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        std::vector<Reference> references;
        for (const QString &text : minute) {
            view.CountdownText = text;
            references.push_back(plan(view, image));
            if (const QString why = differentDrawing(view, references.back(), size); !why.isEmpty())
                return cannotMeasure(why + QStringLiteral(" at ") + text);
        }
        std::vector<double> paints;
        std::vector<double> drawings;
        for (int i = 0; i < 2 * minute.size(); ++i) {
            view.CountdownText = minute.at(i % minute.size());
            paints.push_back(cpuMsOf([&] { paintDisplay(view, image); }));
            drawings.push_back(cpuMsOf([&] { paintReference(references.at(size_t(i % minute.size())), image); }));
        }
        met = reportRatio(QStringLiteral("paint %1x%2, countdown by the second").arg(size.width()).arg(size.height()),
                          paints, drawings) &&
              met;
    }

    // A new message in every round: nothing of it has been drawn before.
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        ContainerView view;
        configureCountdown(view, size);
        const QString message = view.Message;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        std::vector<double> paints;
        std::vector<double> drawings;
        for (int i = 0; i < rounds; ++i) {
            view.Message = QStringLiteral("%1. ").arg(i + 1) + message;
            const Reference reference = plan(view, image);
            paints.push_back(cpuMsOf([&] { paintDisplay(view, image); }));
            drawings.push_back(cpuMsOf([&] { paintReference(reference, image); }));
            if (i == 0) {
                if (const QString why = differentDrawing(view, reference, size); !why.isEmpty())
                    return cannotMeasure(why);
            }
        }
        met = reportRatio(QStringLiteral("paint %1x%2, first after a new message").arg(size.width()).arg(size.height()),
                          paints, drawings) &&
              met;
    }
    return met ? 0 : 1;
}
