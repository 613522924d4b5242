/*
 * Builds a reference for the countdown display's paint and checks it against images. plan repeats
 * the display's layout steps through the DisplayLayout helpers and a Graphics measuring on the
 * target image. It records the background, each text with its font, colour and baseline point, and
 * the preview bars. draw replays those with plain QPainter calls, and paintDisplay runs the
 * display's own paint handler on an image instead. textsWithoutInk checks a painted image against
 * the reference's texts.
 */
#include "support/paintreference.h"

#include "display/ColorNames.h"
#include "display/ContainerView.h"
#include "display/DisplayLayout.h"
#include "toolkit/fontfaces.h"
#include "toolkit/graphics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace PaintReference {

void configureCountdown(ContainerView &view, const QSize &size)
{
    view.TimeWidth = size.width();
    // The canvas height is split evenly between the time and the message.
    view.TimeHeight = size.height() / 2.0;
    view.MessageHeight = size.height() / 2.0;
    view.ColorBackground = QStringLiteral("Black");
    view.ColorTime = QStringLiteral("Lime");
    view.ColorMessage = QStringLiteral("White");
    view.DisplayingTime = false;
    view.DisplayingCountdown = true;
    view.CountdownText = QStringLiteral("12:34");
    view.Message =
        QStringLiteral("Please wrap up your current point and move on to the questions from the audience now");
    view.preview = true;
}

void Reference::draw(QPainter &p) const
{
    // Background first, then texts, then the preview bars on top, so the bars cover any text under
    // them.
    p.fillRect(area, background);
    for (const Text &t : texts) {
        p.setFont(t.font);
        p.setPen(t.colour);
        FontFaces::drawText(&p, t.at, t.text);
    }
    for (const QRect &bar : bars)
        p.fillRect(bar, ColorNames::previewFrame);
}

Reference plan(const ContainerView &view, QImage &image)
{
    using namespace DisplayLayout;
    QPainter painter(&image);
    // Measuring on the target image keeps font metrics the same as on the device that is painted.
    Graphics g(&painter, image.width(), image.height());
    // Re-measured at each call, so it reflects whichever TextSize is set at that moment.
    auto lineHeight = [&g] { return g.StringHeight(lineHeightText, lineHeightWrapWidth); };
    Reference r;
    r.background = ColorNames::colorOf(view.ColorBackground, ColorNames::fallbackBackground);
    r.area = backgroundRect(view.TimeWidth, view.TimeHeight);

    g.TextFont = fontName;
    g.TextSize = startSize;
    const QString measure = timeMeasureText(view.CountdownText);
    // The height fit comes first, and the width limit can only shrink that result. Swapping the
    // two steps would change the size.
    g.TextSize = timeHeightFittedSize(g.TextSize, view.TimeHeight, lineHeight());
    g.TextSize = widthLimitedSize(g.TextSize, view.TimeWidth, g.StringWidth(measure));
    // The countdown is centred on the width of the measuring text, not of the countdown text
    // itself.
    r.texts.push_back(
        {g.currentFont(), ColorNames::colorOf(view.ColorTime, ColorNames::fallbackTime),
         QPoint(centredLeft(view.TimeWidth, g.StringWidth(measure)), timeBaseline(lineHeight(), view.TimeHeight)),
         view.CountdownText});

    // The message's fitting starts again from the start size rather than from the countdown's
    // size.
    g.TextSize = startSize;
    const WrappedMessage wrapped = wrapMessage(view.Message, lineHeight());
    QStringList lines;
    for (const QString &line : wrapped.lines)
        lines << breaksAsBlanks(line);
    g.TextSize = messageHeightFittedSize(g.TextSize, view.MessageHeight, wrapped.blockHeight);
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, g.StringWidth(line));
    g.TextSize = widthLimitedSize(g.TextSize, view.TimeWidth,
                                  messageFitWidth(wrapped.joined, widest, g.StringWidth(shortMessageStandIn)));
    const qint64 lineCount = messageLineCount(view.Message);
    // One shift, computed from the fitted font's ascent and descent, is added to every message
    // line's baseline.
    const int shift = messageShift(lines.size(), lineHeight(), lineCount, view.MessageHeight, view.TimeHeight,
                                   g.TextAscent(), g.TextDescent());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        r.texts.push_back(
            {g.currentFont(), ColorNames::colorOf(view.ColorMessage, ColorNames::fallbackMessage),
             QPoint(centredLeft(view.TimeWidth, g.StringWidth(lines.at(i))),
                    messageBaseline(i, lineHeight(), lineCount, view.MessageHeight, view.TimeHeight) + shift),
             lines.at(i)});
    }
    if (view.preview) {
        const auto bars = previewBars(view.TimeWidth, view.TimeHeight);
        r.bars.assign(bars.begin(), bars.end());
    }
    return r;
}

void paintDisplay(ContainerView &view, QImage &image)
{
    QPainter painter(&image);
    Graphics g(&painter, image.width(), image.height());
    // This is the display's own paint handler, drawing onto the image through a Graphics bound to
    // it.
    view.CanvasTime_Paint(view.CanvasTime(), &g);
}

void paintReference(const Reference &reference, QImage &image)
{
    QPainter painter(&image);
    reference.draw(painter);
}

QStringList textsWithoutInk(const Reference &reference, const QImage &image)
{
    QStringList without;
    for (const Text &t : reference.texts) {
        // The text's box is clipped to the image, so parts drawn off the image do not count.
        const QRect box =
            QFontMetricsF(t.font, &image).boundingRect(t.text).translated(t.at).toAlignedRect() & image.rect();
        // Only exact matches with the text colour count, so blended edge pixels are left out.
        const QRgb colour = t.colour.rgba();
        qint64 inked = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                inked += image.pixel(x, y) == colour;
        }
        // For example, a 100 by 40 box needs at least 200 pixels in the text's colour. An empty
        // box always counts as without ink.
        if (inked * 20 < qint64(box.width()) * box.height() || box.isEmpty())
            without << t.text;
    }
    return without;
}

} // namespace PaintReference
