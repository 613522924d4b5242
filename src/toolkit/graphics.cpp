#include "toolkit/graphics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QtMath>

namespace {
QStringList splitLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}
} // namespace

Graphics::Graphics(QPainter *painter, int width, int height)
    : m_painter(painter), m_width(width), m_height(height)
{
}

QFont Graphics::currentFont() const
{
    QFont font(TextFont);
    if (TextSize > 0.0f)
        font.setPointSizeF(TextSize);
    font.setBold(Bold);
    font.setItalic(Italic);
    return font;
}

void Graphics::FillRect(int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_painter->fillRect(left, top, width, height, ForeColor);
}

void Graphics::DrawString(const QString &text, int x, int y)
{
    if (TextSize <= 0.0f || text.isEmpty())
        return;
    const QFont font = currentFont();
    m_painter->setFont(font);
    m_painter->setPen(ForeColor);
    const QFontMetricsF metrics(font, m_painter->device());
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i)
        m_painter->drawText(QPointF(x, y + i * metrics.lineSpacing()), lines.at(i));
}

double Graphics::StringWidth(const QString &text) const
{
    if (TextSize <= 0.0f)
        return 0.0;
    const QFontMetricsF metrics(currentFont(), m_painter->device());
    double widest = 0.0;
    for (const QString &line : splitLines(text))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

int Graphics::StringHeight(const QString &text, int wrapWidth) const
{
    if (TextSize <= 0.0f)
        return 0;
    const QFontMetricsF metrics(currentFont(), m_painter->device());
    const QRectF box = metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e9), Qt::TextWordWrap, text);
    return qCeil(box.height());
}
