#pragma once

#include <QGlyphRun>
#include <QList>
#include <QRawFont>

class QPainter;
class QPointF;
class QString;

// Qt fills big glyphs from outlines that FreeType hints anew at each fill.
// The face Qt shares between all sizes of a font keeps something of the
// last small glyphs it hinted, and the next big outlines move with it by a
// fraction of a pixel: the same text fills a little differently after one
// small message than after another. A copy of the font on a face of its
// own, which hints big outlines only, gives the same outlines every time:
// those of a face fresh from its file. Big text is filled from such copies,
// so that it is drawn alike whatever was drawn before it.
namespace FontFaces {

// Whether Qt fills the font's glyphs from their outlines: an outline font
// at a size beyond Qt's glyph cache.
bool filledFromOutlines(const QRawFont &font);

// The font to fill big glyphs from: at its pixel size on a face of its
// own, or the font as it is where it can't be copied (a Type 1 font has no
// tables to copy) or where the copy has other outlines (a style Qt makes up
// from another font, say). Fill from it only: measuring a glyph hints it at
// its small size.
QRawFont forOutlines(const QRawFont &font);

// The line laid out as QPainter::drawText lays it out, from the baseline
// rightwards in either direction, font fallback included; the glyphs'
// positions are from the baseline. Empty when the line has characters that
// drawText treats otherwise, or doesn't lay out as one line.
QList<QGlyphRun> lineRuns(const QPainter &painter, const QString &line);

// Draws the line as QPainter::drawText does, but with big glyphs filled
// from faces of their own. A line with other glyphs is drawText's.
void drawText(QPainter *painter, const QPointF &baseline, const QString &line);

// The same for a line laid out already, its glyphs placed from the
// baseline point; a line with other glyphs is drawn as Qt draws its runs.
void drawRuns(QPainter *painter, const QPointF &baseline, const QList<QGlyphRun> &runs);

// Lets the copies go.
void clear();

} // namespace FontFaces
