#include "toolkit/glyphimages.h"

#include "toolkit/fontfaces.h"

#include <QCache>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <vector>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// A glyph not drawn in this many lines (some minutes of a display) is let
// go, so that what is kept follows what is on screen.
constexpr quint64 unusedLines = 2048;
// Glyphs drawn in this many recent lines (a few paints of every display)
// are never let go for new ones: a line whose glyphs don't fit beside them
// is left to Qt, rather than images being made and dropped on every paint.
constexpr quint64 recentLines = 64;
// What a kept glyph costs besides its pages: its key, its place in the
// table and the order, the image's own header.
constexpr qsizetype entryOverhead = 512;
// The images and their bookkeeping as counted here are held to this, which
// leaves the rest of the budget to what isn't counted glyph by glyph.
constexpr qsizetype keptBytes = GlyphImages::budgetBytes - GlyphImages::budgetBytes / 16;
// A line of more glyphs than this at these sizes reaches far beyond any
// device, and Qt skips what can't be seen.
constexpr size_t maxGlyphs = 512;
// A glyph further from the device's origin than this, in pixels, is Qt's to
// draw: beyond an 8K display, and a scratch that reaches it would be huge.
constexpr qreal maxReach = 16384;

struct GlyphKey
{
    QRawFont font;
    quint32 glyph = 0;
    // Where Qt lays the glyph out, in 1/64 pixel, and the translation to
    // the device: Qt's fill works on these very numbers.
    int x64 = 0;
    int y64 = 0;
    int dx = 0;
    int dy = 0;
    QRgb colour = 0;

    bool operator==(const GlyphKey &o) const
    {
        return glyph == o.glyph && x64 == o.x64 && y64 == o.y64 && dx == o.dx && dy == o.dy && colour == o.colour &&
               font == o.font;
    }
};

size_t qHash(const GlyphKey &k, size_t seed = 0)
{
    return qHashMulti(seed, qHash(k.font), k.glyph, k.x64, k.y64, k.dx, k.dy, k.colour);
}

// A glyph as Qt fills it: its ink and where that lies on the device. A glyph
// without ink (a blank) has no image.
struct GlyphImage
{
    QImage image;
    QPoint at;

    QRect rect() const { return QRect(at, image.size()); }
};

// Whether the glyph has ink at, or next to, a device pixel.
bool inkNear(const GlyphImage &g, int x, int y)
{
    const QRect r = g.rect();
    for (int row = qMax(y - 1, r.top()); row <= qMin(y + 1, r.bottom()); ++row) {
        const QRgb *line = reinterpret_cast<const QRgb *>(g.image.constScanLine(row - r.top()));
        for (int col = qMax(x - 1, r.left()); col <= qMin(x + 1, r.right()); ++col) {
            if (line[col - r.left()] != 0)
                return true;
        }
    }
    return false;
}

// Qt fills a line's glyphs together, one outline for all: where two glyphs
// fall into one pixel, or into pixels next to each other whose edges the
// fill shares, the result is not that of one glyph laid over the other.
// Glyphs whose ink lies at least two blank pixels apart are filled as on
// their own.
bool standApart(std::vector<GlyphImage> &glyphs)
{
    std::sort(glyphs.begin(), glyphs.end(),
              [](const GlyphImage &a, const GlyphImage &b) { return a.at.x() < b.at.x(); });
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const QRect a = glyphs[i].rect().adjusted(-1, -1, 1, 1);
        for (size_t j = i + 1; j < glyphs.size(); ++j) {
            const QRect b = glyphs[j].rect().adjusted(-1, -1, 1, 1);
            if (b.left() > a.right())
                break;
            const QRect shared = a.intersected(b);
            for (int y = shared.top(); y <= shared.bottom(); ++y) {
                for (int x = shared.left(); x <= shared.right(); ++x) {
                    if (inkNear(glyphs[i], x, y) && inkNear(glyphs[j], x, y))
                        return false;
                }
            }
        }
    }
    return true;
}

#if defined(Q_OS_LINUX)

// Image memory straight from the system, in whole pages: letting an image
// go hands its pages back at once, where the allocator would keep big freed
// blocks and hold far more than the images themselves.
struct Pages
{
    void *address;
    size_t bytes;
};

size_t pageBytes()
{
    static const size_t bytes = size_t(sysconf(_SC_PAGESIZE));
    return bytes;
}

size_t inPages(size_t bytes)
{
    return (bytes + pageBytes() - 1) / pageBytes() * pageBytes();
}

void releasePages(void *info)
{
    const Pages *pages = static_cast<Pages *>(info);
    munmap(pages->address, pages->bytes);
    delete pages;
}

// A transparent image on pages of its own; null when there are none.
QImage pagedImage(QSize size)
{
    const size_t bytesPerLine = size_t(size.width()) * 4;
    const size_t bytes = inPages(bytesPerLine * size_t(size.height()));
    void *address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (address == MAP_FAILED)
        return QImage();
    return QImage(static_cast<uchar *>(address), size.width(), size.height(), qsizetype(bytesPerLine),
                  QImage::Format_ARGB32_Premultiplied, releasePages, new Pages{address, bytes});
}

qsizetype imageBytes(const QImage &image)
{
    return image.isNull() ? 0 : qsizetype(inPages(size_t(image.sizeInBytes())));
}

// A surface that reaches from the device's origin to beyond the glyphs of
// a line, on which Qt fills one glyph at a time at the place and with the
// transformation it has on the device, so that every number of the fill is
// the same. It holds each glyph whole whatever the device's size: what is
// kept never depends on the surface a paint goes to. Only the pages a fill
// touches take memory, and they are handed back after each glyph.
class Scratch
{
public:
    explicit Scratch(QSize size) : m_image(pagedImage(size)) {}
    bool isNull() const { return m_image.isNull(); }

    // Fills the glyph from its outline in the font and takes its ink. False
    // when there is none, or when it comes near the scratch's edge, where
    // the fill may have been clipped: a glyph is kept whole or not at all.
    bool fill(const GlyphKey &key, const QRawFont &outlines, GlyphImage *result)
    {
        {
            QPainter p(&m_image);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setWorldTransform(QTransform::fromTranslate(key.dx, key.dy));
            p.setPen(QColor::fromRgba(key.colour));
            QGlyphRun glyph;
            glyph.setRawFont(outlines);
            glyph.setGlyphIndexes({key.glyph});
            glyph.setPositions({QPointF(key.x64 / 64.0, key.y64 / 64.0)});
            p.drawGlyphRun(QPointF(0, 0), glyph);
        }
        const QRect ink = touchedInk();
        bool whole = !ink.isEmpty() && m_image.rect().adjusted(2, 2, -2, -2).contains(ink);
        if (whole) {
            result->image = pagedImage(ink.size());
            whole = !result->image.isNull();
            for (int y = 0; whole && y < ink.height(); ++y) {
                std::copy_n(reinterpret_cast<const QRgb *>(m_image.constScanLine(ink.top() + y)) + ink.left(),
                            ink.width(), reinterpret_cast<QRgb *>(result->image.scanLine(y)));
            }
            result->at = ink.topLeft();
        }
        clearTouched();
        return whole;
    }

private:
    // The pages the fill touched, as the system reports them.
    std::vector<unsigned char> touchedPages() const
    {
        const size_t bytes = inPages(size_t(m_image.sizeInBytes()));
        std::vector<unsigned char> resident(bytes / pageBytes());
        if (mincore(const_cast<uchar *>(m_image.constBits()), bytes, resident.data()) != 0)
            std::fill(resident.begin(), resident.end(), 1);
        return resident;
    }

    // The ink in the touched pages.
    QRect touchedInk()
    {
        const std::vector<unsigned char> resident = touchedPages();
        const size_t perPage = pageBytes() / 4;
        const size_t pixels = size_t(m_image.width()) * size_t(m_image.height());
        const QRgb *bits = reinterpret_cast<const QRgb *>(m_image.constBits());
        int left = m_image.width();
        int right = -1;
        int top = m_image.height();
        int bottom = -1;
        m_first = resident.size();
        m_last = 0;
        for (size_t page = 0; page < resident.size(); ++page) {
            if (!(resident[page] & 1))
                continue;
            m_first = qMin(m_first, page);
            m_last = page;
            const size_t end = qMin(pixels, (page + 1) * perPage);
            for (size_t i = page * perPage; i < end; ++i) {
                if (bits[i] == 0)
                    continue;
                const int x = int(i % size_t(m_image.width()));
                const int y = int(i / size_t(m_image.width()));
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    void clearTouched()
    {
        if (m_first > m_last)
            return;
        uchar *start = m_image.bits() + m_first * pageBytes();
        madvise(start, (m_last - m_first + 1) * pageBytes(), MADV_DONTNEED);
    }

    QImage m_image;
    size_t m_first = 0;
    size_t m_last = 0;
};

#endif

// The painter's target when glyph images give Qt's pixels on it: a raster
// image of 32-bit pixels, reached through a shift by whole pixels, drawn on
// as drawText draws in an opaque pen.
struct Surface
{
    QSize size;
    int dx = 0;
    int dy = 0;
    QRgb colour = 0;
};

bool surfaceOf(const QPainter *painter, Surface *surface)
{
    QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage *image = static_cast<const QImage *>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return false;
    const QTransform transform = painter->deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::trunc(transform.dx()) ||
        transform.dy() != std::trunc(transform.dy()) || qAbs(transform.dx()) > 1e6 || qAbs(transform.dy()) > 1e6)
        return false;
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0 ||
        painter->backgroundMode() != Qt::TransparentMode)
        return false;
    if (!(painter->renderHints() & (QPainter::TextAntialiasing | QPainter::Antialiasing)))
        return false;
    const QFont font = painter->font();
    if ((font.styleStrategy() & QFont::NoAntialias) || font.underline() || font.overline() || font.strikeOut())
        return false;
    const QBrush brush = painter->pen().brush();
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255)
        return false;
    surface->size = image->size();
    surface->dx = int(transform.dx());
    surface->dy = int(transform.dy());
    surface->colour = brush.color().rgba();
    return true;
}

bool onGrid(qreal v)
{
    return qAbs(v) < 1e6 && v * 64 == std::floor(v * 64);
}

} // namespace

struct GlyphImages::Private
{
    struct Entry
    {
        GlyphImage glyph;
        qsizetype bytes = 0;
        quint64 lastLine = 0;
        std::list<GlyphKey>::iterator order;
    };

    QHash<GlyphKey, Entry> entries;
    // Least recently drawn first.
    std::list<GlyphKey> order;
    qsizetype bytes = 0;
    quint64 lines = 0;
    // Lines whose glyphs turned out not to stand apart: Qt's to draw, without
    // filling their glyphs again on every paint.
    QCache<QString, bool> leftToQt{1024};

    void drop(QHash<GlyphKey, Entry>::iterator it)
    {
        bytes -= it->bytes;
        order.erase(it->order);
        entries.erase(it);
    }

    void dropUnused()
    {
        while (!order.empty()) {
            const auto it = entries.find(order.front());
            if (lines - it->lastLine <= unusedLines)
                break;
            drop(it);
        }
    }

    // Lets go of the least recently drawn glyphs until this many more bytes
    // fit; false when only recent ones would have to go.
    bool makeRoom(qsizetype more)
    {
        while (bytes + more > keptBytes && !order.empty()) {
            const auto it = entries.find(order.front());
            if (lines - it->lastLine < recentLines)
                return false;
            drop(it);
        }
        return bytes + more <= keptBytes;
    }

    // Whether this many more bytes would fit once the glyphs not drawn
    // lately were let go.
    bool roomFor(qsizetype more) const
    {
        qsizetype freed = 0;
        for (const GlyphKey &key : order) {
            if (bytes - freed + more <= keptBytes)
                return true;
            const Entry &entry = *entries.constFind(key);
            if (lines - entry.lastLine < recentLines)
                return false;
            freed += entry.bytes;
        }
        return bytes - freed + more <= keptBytes;
    }

    void touch(Entry &entry)
    {
        entry.lastLine = lines;
        order.splice(order.end(), order, entry.order);
    }

#if defined(Q_OS_LINUX)
    bool drawRuns(QPainter *painter, const QList<QGlyphRun> &runs, const QPointF &baseline, const Surface &surface,
                  const std::function<QString()> &identity);
#endif
};

GlyphImages::GlyphImages() : d(std::make_unique<Private>())
{}

GlyphImages::~GlyphImages() = default;

GlyphImages &GlyphImages::instance()
{
    static GlyphImages images;
    // The kept fonts go with the application, not after it.
    static const bool cleared = [] {
        qAddPostRoutine([] {
            GlyphImages::instance().clear();
            FontFaces::clear();
        });
        return true;
    }();
    Q_UNUSED(cleared);
    return images;
}

GlyphImages::Usage GlyphImages::usage() const
{
    return Usage{d->entries.size(), d->bytes};
}

void GlyphImages::clear()
{
    d->entries.clear();
    d->order.clear();
    d->bytes = 0;
    d->leftToQt.clear();
}

#if defined(Q_OS_LINUX)
// Draws the runs from kept images, filling those not kept yet; identity
// tells the line apart from others of the same font at the same place.
bool GlyphImages::Private::drawRuns(QPainter *painter, const QList<QGlyphRun> &runs, const QPointF &baseline,
                                    const Surface &surface, const std::function<QString()> &identity)
{
    std::vector<GlyphKey> keys;
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        if (!FontFaces::filledFromOutlines(font) || run.overline() || run.underline() || run.strikeOut())
            return false;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            // The glyph's place, as Qt lays it out.
            const QPointF at = baseline + positions.at(i);
            if (!onGrid(at.x()) || !onGrid(at.y()))
                return false;
            keys.push_back(GlyphKey{font, glyphs.at(i), int(at.x() * 64), int(at.y() * 64), surface.dx, surface.dy,
                                    surface.colour});
        }
    }

    if (keys.size() > maxGlyphs)
        return false;

    ++lines;
    if (lines % 256 == 0)
        dropUnused();

    // The kept glyphs, now in use, and fills of the others. (Copies: letting
    // glyphs go moves the others in the table.)
    std::vector<GlyphImage> inks;
    std::vector<std::pair<GlyphKey, GlyphImage>> filled;
    for (const GlyphKey &key : keys) {
        const auto it = entries.find(key);
        if (it == entries.end()) {
            filled.emplace_back(key, GlyphImage());
            continue;
        }
        touch(*it);
        if (!it->glyph.image.isNull())
            inks.push_back(it->glyph);
    }
    if (filled.empty()) {
        if (!standApart(inks))
            return false;
    } else {
        // What decides that a line is Qt's lies in the line alone.
        const QString lineKey = painter->font().key() + QLatin1Char('\n') + QString::number(keys.front().x64) +
                                QLatin1Char(',') + QString::number(keys.front().y64) + QLatin1Char(',') +
                                QString::number(surface.dx) + QLatin1Char(',') + QString::number(surface.dy) +
                                QLatin1Char(',') + identity();
        if (leftToQt.contains(lineKey))
            return false;
        const auto leaveToQt = [&] {
            leftToQt.insert(lineKey, new bool(true));
            return false;
        };
        // Each glyph's outline where the fill puts it, and how far a scratch
        // must reach to hold them all.
        std::vector<QRawFont> outlines(filled.size());
        QSize reach;
        qsizetype estimate = 0;
        for (size_t i = 0; i < filled.size(); ++i) {
            const GlyphKey &key = filled[i].first;
            const QRawFont own = FontFaces::forOutlines(key.font);
            const QPainterPath outline = own.pathForGlyph(key.glyph);
            // Only a glyph without an outline is kept as a blank.
            if (outline.isEmpty())
                continue;
            const QRectF box = outline.controlPointRect().translated(key.x64 / 64.0 + key.dx, key.y64 / 64.0 + key.dy);
            // Left of or above the device's origin no scratch holds it with
            // the numbers it has there.
            if (box.left() < 2 || box.top() < 2 || box.right() > maxReach || box.bottom() > maxReach)
                return leaveToQt();
            reach = reach.expandedTo(QSize(qCeil(box.right()) + 3, qCeil(box.bottom()) + 3));
            estimate += qsizetype(inPages(size_t(qCeil(box.width()) + 1) * size_t(qCeil(box.height()) + 1) * 4)) +
                        entryOverhead;
            outlines[i] = own;
        }
        // Filling glyphs that can't be kept would only double Qt's work.
        if (!roomFor(estimate))
            return false;
        // The old go before the new are filled, so that the two never add up.
        makeRoom(estimate);
        if (!reach.isEmpty()) {
            Scratch scratch(reach);
            if (scratch.isNull())
                return false;
            for (size_t i = 0; i < filled.size(); ++i) {
                if (!outlines[i].isValid())
                    continue;
                if (!scratch.fill(filled[i].first, outlines[i], &filled[i].second))
                    return leaveToQt();
                inks.push_back(filled[i].second);
            }
        }
        if (!standApart(inks))
            return leaveToQt();
        qsizetype more = 0;
        for (const auto &glyph : filled)
            more += imageBytes(glyph.second.image) + entryOverhead;
        if (!makeRoom(more))
            return false;
        for (auto &glyph : filled) {
            // A blank can come twice at one place.
            if (entries.contains(glyph.first))
                continue;
            Private::Entry entry;
            entry.glyph = std::move(glyph.second);
            entry.bytes = imageBytes(entry.glyph.image) + entryOverhead;
            entry.lastLine = lines;
            entry.order = order.insert(order.end(), glyph.first);
            bytes += entry.bytes;
            entries.insert(glyph.first, std::move(entry));
        }
    }

    // Where a glyph reaches near the device's edge or beyond it, Qt's fill
    // is clipped, and the line is Qt's to draw; its glyphs stay kept.
    const QRect whole = QRect(QPoint(0, 0), surface.size).adjusted(2, 2, -2, -2);
    for (const GlyphImage &ink : inks) {
        if (!whole.contains(ink.rect()))
            return false;
    }

    // On the device the images go where the fills went.
    const QPoint shift(surface.dx, surface.dy);
    for (const GlyphKey &key : keys) {
        const auto it = entries.constFind(key);
        if (it != entries.constEnd() && !it->glyph.image.isNull())
            painter->drawImage(it->glyph.at - shift, it->glyph.image);
    }
    return true;
}
#endif

bool GlyphImages::draw(QPainter *painter, const QString &line, const QPointF &baseline)
{
#if !defined(Q_OS_LINUX)
    // Measured with FreeType's fonts only.
    Q_UNUSED(painter);
    Q_UNUSED(line);
    Q_UNUSED(baseline);
    return false;
#else
    Surface surface;
    if (!onGrid(baseline.x()) || !onGrid(baseline.y()) || !surfaceOf(painter, &surface))
        return false;
    const QList<QGlyphRun> runs = FontFaces::lineRuns(*painter, line);
    if (runs.isEmpty())
        return false;
    return d->drawRuns(painter, runs, baseline, surface,
                       [&] { return QString::number(int(painter->layoutDirection())) + QLatin1Char('\n') + line; });
#endif
}

bool GlyphImages::draw(QPainter *painter, const QList<QGlyphRun> &runs, const QPointF &baseline)
{
#if !defined(Q_OS_LINUX)
    Q_UNUSED(painter);
    Q_UNUSED(runs);
    Q_UNUSED(baseline);
    return false;
#else
    Surface surface;
    if (runs.isEmpty() || !onGrid(baseline.x()) || !onGrid(baseline.y()) || !surfaceOf(painter, &surface))
        return false;
    // Laid out apart from its text, the line is known by its glyphs and
    // their places.
    return d->drawRuns(painter, runs, baseline, surface, [&] {
        QString glyphs = QStringLiteral("runs");
        for (const QGlyphRun &run : runs) {
            glyphs += QLatin1Char('\n') + run.rawFont().familyName() + QLatin1Char(',') +
                      QString::number(run.rawFont().pixelSize());
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
                glyphs += QLatin1Char(' ') + QString::number(indexes.at(i)) + QLatin1Char('@') +
                          QString::number(qRound(positions.at(i).x() * 64));
            }
        }
        return glyphs;
    });
#endif
}
