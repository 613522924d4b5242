#include "toolkit/fontfaces.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The tables a TrueType, OpenType or AAT font can hold. Qt hands out a
// font's tables one by one, not its file: the copy is a file made of them.
const char *const tableTags[] = {"BASE", "CBDT", "CBLC", "CFF ", "CFF2", "COLR", "CPAL", "DSIG", "EBDT", "EBLC", "EBSC",
                                 "GDEF", "GPOS", "GSUB", "HVAR", "JSTF", "LTSH", "MATH", "MERG", "MVAR", "OS/2", "PCLT",
                                 "STAT", "SVG ", "VDMX", "VORG", "VVAR", "Zapf", "acnt", "ankr", "avar", "bdat", "bhed",
                                 "bloc", "bsln", "cmap", "cvar", "cvt ", "fdsc", "feat", "fmtx", "fond", "fpgm", "fvar",
                                 "gasp", "gcid", "glyf", "gvar", "hdmx", "head", "hhea", "hmtx", "just", "kern", "kerx",
                                 "lcar", "loca", "ltag", "maxp", "meta", "mort", "morx", "name", "opbd", "post", "prep",
                                 "prop", "sbix", "trak", "vhea", "vmtx", "xref"};

// So many sizes of so many fonts are kept; a display fits its text to any
// size, and each copy at a size holds a font engine.
constexpr int sizedCopies = 32;

// Qt draws glyphs from its glyph cache up to this size in pixels, and
// fills bigger ones as outlines (QT_MAX_CACHED_GLYPH_SIZE moves it).
qreal cachedGlyphLimitSquared()
{
    static const qreal limit = [] {
        const int pixels = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return qreal(pixels ? pixels : 64) * (pixels ? pixels : 64);
    }();
    return limit;
}

// Colour fonts Qt always draws from its glyph cache.
bool outlineFont(const QRawFont &font)
{
    static QHash<QString, bool> known;
    const QString name = font.familyName() + QLatin1Char('\n') + font.styleName();
    const auto it = known.constFind(name);
    if (it != known.constEnd())
        return *it;
    bool outline = true;
    for (const char *table : {"CBLC", "COLR", "sbix", "SVG "})
        outline = outline && font.fontTable(table).isEmpty();
    known.insert(name, outline);
    return outline;
}

// Characters that drawText and a text layout treat differently, or that
// start another line.
bool plainText(const QString &line)
{
    for (const QChar c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter)
            return false;
    }
    return true;
}

// The same outline, but for the fraction of a pixel that the face it was
// hinted on moves it by.
bool sameOutline(const QPainterPath &a, const QPainterPath &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty();
    const QRectF ra = a.controlPointRect();
    const QRectF rb = b.controlPointRect();
    constexpr qreal slack = 0.25;
    return qAbs(ra.left() - rb.left()) < slack && qAbs(ra.top() - rb.top()) < slack &&
           qAbs(ra.right() - rb.right()) < slack && qAbs(ra.bottom() - rb.bottom()) < slack;
}

// Whether the copy draws the font's outlines: a style that Qt makes up
// (slanting or emboldening a face that lacks it) it doesn't.
bool drawsAlike(const QRawFont &font, const QRawFont &copy)
{
    int compared = 0;
    for (quint32 glyph = 1; glyph < 64 && compared < 4; ++glyph) {
        const QPainterPath outline = font.pathForGlyph(glyph);
        if (!sameOutline(outline, copy.pathForGlyph(glyph)))
            return false;
        compared += outline.isEmpty() ? 0 : 1;
    }
    return compared > 0;
}

quint32 checksum(const QByteArray &padded)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i + 4 <= padded.size(); i += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + i);
    return sum;
}

// An sfnt file holding the font's tables; empty when it has no outlines.
QByteArray fileOf(const QRawFont &font)
{
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    for (const char *tag : tableTags) {
        const QByteArray data = font.fontTable(tag);
        if (!data.isEmpty())
            tables.emplace_back(QByteArray(tag), data);
    }
    const auto has = [&tables](const char *tag) {
        return std::any_of(tables.begin(), tables.end(), [tag](const auto &t) { return t.first == tag; });
    };
    const bool cff = has("CFF ") || has("CFF2");
    if (!(has("glyf") && has("loca")) && !cff)
        return QByteArray();
    std::sort(tables.begin(), tables.end());

    const quint16 count = quint16(tables.size());
    quint16 selector = 0;
    while ((2u << selector) <= count)
        ++selector;
    const quint16 range = quint16((1u << selector) * 16);
    QByteArray file(12 + 16 * qsizetype(count), '\0');
    qToBigEndian<quint32>(cff ? 0x4F54544Fu : 0x00010000u, file.data());
    qToBigEndian<quint16>(count, file.data() + 4);
    qToBigEndian<quint16>(range, file.data() + 6);
    qToBigEndian<quint16>(selector, file.data() + 8);
    qToBigEndian<quint16>(quint16(count * 16 - range), file.data() + 10);
    for (qsizetype i = 0; i < qsizetype(tables.size()); ++i) {
        QByteArray data = tables[size_t(i)].second;
        const quint32 length = quint32(data.size());
        data.append((4 - data.size() % 4) % 4, '\0');
        const quint32 offset = quint32(file.size());
        char *record = file.data() + 12 + 16 * i;
        std::memcpy(record, tables[size_t(i)].first.constData(), 4);
        qToBigEndian<quint32>(checksum(data), record + 4);
        qToBigEndian<quint32>(offset, record + 8);
        qToBigEndian<quint32>(length, record + 12);
        file.append(data);
    }
    return file;
}

// What tells one face from another, also two faces of one collection.
QByteArray identity(const QRawFont &font)
{
    return font.fontTable("head") + font.fontTable("name") + font.fontTable("OS/2") + font.fontTable("maxp");
}

struct Copies
{
    // One face of its own for each font, at whatever size it was made.
    QHash<QByteArray, QRawFont> faces;
    QCache<QRawFont, QRawFont> sized{sizedCopies};
};

Copies &copies()
{
    static Copies kept;
    return kept;
}

// The font at its pixel size on a face of its own; invalid where it can't
// be copied, or where the copy has other outlines.
QRawFont ownFace(const QRawFont &font)
{
    if (!font.isValid())
        return QRawFont();
    Copies &kept = copies();
    if (const QRawFont *known = kept.sized.object(font))
        return *known;

    const QByteArray key = identity(font);
    if (key.isEmpty()) {
        kept.sized.insert(font, new QRawFont());
        return QRawFont();
    }
    auto face = kept.faces.find(key);
    if (face == kept.faces.end()) {
        const QByteArray file = fileOf(font);
        QRawFont copy;
        if (!file.isEmpty())
            copy = QRawFont(file, font.pixelSize(), font.hintingPreference());
        face = kept.faces.insert(key, copy);
    }
    QRawFont sized = *face;
    if (sized.isValid() && sized.pixelSize() != font.pixelSize())
        sized.setPixelSize(font.pixelSize());
    if (sized.isValid() && !drawsAlike(font, sized))
        sized = QRawFont();
    kept.sized.insert(font, new QRawFont(sized));
    return sized;
}

} // namespace

namespace FontFaces {

QRawFont forOutlines(const QRawFont &font)
{
    const QRawFont own = ownFace(font);
    return own.isValid() ? own : font;
}

bool filledFromOutlines(const QRawFont &font)
{
    return font.pixelSize() * font.pixelSize() > cachedGlyphLimitSquared() && outlineFont(font);
}

QList<QGlyphRun> lineRuns(const QPainter &painter, const QString &line)
{
    if (line.isEmpty() || !plainText(line))
        return {};
    QTextLayout layout(line, painter.font(), painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    if (!textLine.isValid() || layout.lineCount() != 1 || textLine.textLength() != line.size())
        return {};
    QList<QGlyphRun> runs = textLine.glyphRuns();
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &at : positions)
            at.ry() -= textLine.ascent();
        run.setPositions(positions);
    }
    return runs;
}

// FreeType's faces are the ones that move: elsewhere Qt draws every glyph.
#if defined(Q_OS_LINUX)
namespace {

// Fills the runs from faces of their own; false, with nothing drawn, where
// a run has glyphs that Qt doesn't fill from outlines.
bool filledFromOwnFaces(QPainter *painter, const QPointF &baseline, QList<QGlyphRun> runs)
{
    if (runs.isEmpty())
        return false;
    for (QGlyphRun &run : runs) {
        const QRawFont own =
            filledFromOutlines(run.rawFont()) && !run.overline() && !run.underline() && !run.strikeOut()
                ? ownFace(run.rawFont())
                : QRawFont();
        if (!own.isValid())
            return false;
        run.setRawFont(own);
    }
    for (const QGlyphRun &run : runs)
        painter->drawGlyphRun(baseline, run);
    return true;
}

} // namespace
#endif

void drawText(QPainter *painter, const QPointF &baseline, const QString &line)
{
#if defined(Q_OS_LINUX)
    if (filledFromOwnFaces(painter, baseline, lineRuns(*painter, line)))
        return;
#endif
    painter->drawText(baseline, line);
}

void drawRuns(QPainter *painter, const QPointF &baseline, const QList<QGlyphRun> &runs)
{
#if defined(Q_OS_LINUX)
    if (filledFromOwnFaces(painter, baseline, runs))
        return;
#endif
    for (const QGlyphRun &run : runs)
        painter->drawGlyphRun(baseline, run);
}

void clear()
{
    copies().sized.clear();
    copies().faces.clear();
}

} // namespace FontFaces
