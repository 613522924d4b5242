#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QTextLayout;

// Lines that read as one paragraph. Its direction is that of its first
// strong letter (marks count, isolates are passed over), left to right when
// it has none, and the order of its letters is resolved over all the lines
// at once: an embedding, an override or an isolate goes on across a line's
// end, and a blank or a sign at a line's end takes its direction from what
// follows. Each line then reads in that order where it stands. Laid out
// once, in one font on one device; a line's glyphs are placed when it is
// first asked for.
class Paragraph
{
public:
    Paragraph(const QStringList &lines, const QFont &font, QPaintDevice *device);
    ~Paragraph();
    Paragraph(const Paragraph &) = delete;
    Paragraph &operator=(const Paragraph &) = delete;

    qsizetype lineCount() const { return m_lines.size(); }
    const QString &line(qsizetype index) const { return m_lines.at(index); }
    bool isRightToLeft() const { return m_rightToLeft; }

    // With no right-to-left letter and no direction mark in any line, each
    // line reads left to right on its own and is drawn as plain text.
    bool isPlain() const { return !m_layout; }

    // The line's glyphs in their order, placed from its left end on the
    // baseline; none for a plain paragraph.
    const QList<QGlyphRun> &glyphRuns(qsizetype index) const;

private:
    QStringList m_lines;
    bool m_rightToLeft = false;
    std::unique_ptr<QTextLayout> m_layout;
    mutable std::vector<std::optional<QList<QGlyphRun>>> m_runs;
};
