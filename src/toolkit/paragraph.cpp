#include "toolkit/paragraph.h"

#include <QTextLayout>

#include <algorithm>

namespace {

// Whether the order of the text's letters can differ from left to right:
// it holds a right-to-left letter or a mark that sets a direction.
bool hasDirections(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

Paragraph::Paragraph(const QStringList &lines, const QFont &font, QPaintDevice *device) : m_lines(lines)
{
    if (std::none_of(lines.cbegin(), lines.cend(), hasDirections))
        return;
    // The lines stand apart as the layout's own lines do: a line separator
    // is a blank to the order, as the blank the lines were parted at was.
    // A tab is drawn as a blank.
    QString text = lines.join(QChar::LineSeparator);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    m_rightToLeft = text.isRightToLeft();

    m_layout = std::make_unique<QTextLayout>(text, font, device);
    QTextOption option;
    option.setTextDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    m_layout->setTextOption(option);
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine())
        line.setPosition(QPointF(0, 0));
    m_layout->endLayout();

    // A line that holds a break of its own would part in two: such lines
    // are drawn as plain text, each on its own.
    bool asGiven = m_layout->lineCount() == lines.size();
    for (qsizetype i = 0, start = 0; asGiven && i < lines.size(); start += lines.at(i).size() + 1, ++i)
        asGiven = m_layout->lineAt(int(i)).textStart() == start;
    if (!asGiven) {
        m_layout.reset();
        return;
    }
    m_runs.resize(size_t(lines.size()));
}

Paragraph::~Paragraph() = default;

const QList<QGlyphRun> &Paragraph::glyphRuns(qsizetype index) const
{
    static const QList<QGlyphRun> none;
    if (!m_layout)
        return none;
    std::optional<QList<QGlyphRun>> &runs = m_runs[size_t(index)];
    if (!runs) {
        const QTextLine line = m_layout->lineAt(int(index));
        runs = line.glyphRuns();
        for (QGlyphRun &run : *runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF &at : positions)
                at.ry() -= line.ascent();
            run.setPositions(positions);
        }
    }
    return *runs;
}
