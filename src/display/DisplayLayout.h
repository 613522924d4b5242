#pragma once

#include "toolkit/date.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class Paragraph;

// The arithmetic of the display's drawing, apart from any window: which
// colour and text apply, how the message wraps, how sizes are fitted and
// where things are placed. Text sizes are single precision; every factor is
// computed in double precision and stored back into the size.
namespace DisplayLayout {

// The font and the size both texts start from on every paint.
inline const QString fontName = QStringLiteral("Helvetica");
constexpr float startSize = 18.0f;

// Taken at the current font and size as the height of one line.
inline const QString lineHeightText = QStringLiteral("A");
constexpr int lineHeightWrapWidth = 15000;

// The narrowest width a message shorter than shortMessageLength is
// measured as, so that a short message doesn't grow huge.
inline const QString shortMessageStandIn = QStringLiteral("Please Slow Down");
constexpr qint64 shortMessageLength = 15;

// A message wraps at the first blank from this character on.
constexpr qint64 wrapColumn = 30;

// A double truncated toward zero, as positions and sizes handed to the
// drawing are.
int truncate(double value);

// size × factor, computed in double and stored back as single precision.
float scaledSize(float size, double factor);

// The size shrunk so that a text of textWidth at that size fills at most
// 95 % of areaWidth; never grown. A text of width 0 keeps the size.
float widthLimitedSize(float size, double areaWidth, double textWidth);

// The time text is measured with every "1" as a "0", so that the size
// doesn't jump as the digits change.
QString timeMeasureText(const QString &timeText);

// Time text: the size fitted to the height of the time area, from the line
// height at the current size.
float timeHeightFittedSize(float size, double timeHeight, int lineHeight);
// Left edge that centres a text of textWidth in an area of areaWidth.
int centredLeft(double areaWidth, double textWidth);
// Baseline of the time text, from the line height at its final size.
int timeBaseline(int lineHeight, double timeHeight);

// Length in characters (not UTF-16 units).
qint64 charLength(const QString &text);

struct WrappedMessage
{
    QStringList lines;
    QString joined;         // the lines with a line break after each but the last
    qint64 blockHeight = 0; // B: the height the fitting assumes
};

// Wraps a message; lineHeight is the line height at the start size. The
// first line break of the message becomes a blank, later ones stay.
WrappedMessage wrapMessage(const QString &message, int lineHeight);

// A line as it is measured and drawn: each of the message's own line
// breaks left in it ("\r\n", "\r", "\n", the line separator U+2028, and
// the vertical tab, form feed, next line U+0085 and paragraph separator
// U+2029) stands as one blank, so that the line stays one line and its
// words stay apart. The editor gives "\n" for Return and Shift+Return
// alike, which the wrapping keeps from the second on, and keeps a line
// separator, a vertical tab, a form feed or a next line that comes in
// pasted text or a stored message; "\r" and U+2029 come only from a writer
// other than the editor. Qt would draw a vertical tab and a next line as a
// box, and a form feed and U+2029 as nothing.
QString breaksAsBlanks(const QString &line);

// A message fitted to its area: the lines as they are drawn and the size
// they are drawn at, with what they were measured from. A paint keeps it
// while these stay the same; a long message then costs its measuring once
// and not on every tick.
struct FittedMessage
{
    QString message;
    double timeWidth = 0;
    double timeHeight = 0;
    double messageHeight = 0;
    // Measures at the start size that stand for the font on the paint
    // device: another device measures another font.
    int startLineHeight = 0;
    double startStandInWidth = 0;

    QStringList lines;
    float size = 0;
    int lineHeight = 0; // at size; 0 when the lines have no height there
    qint64 lineCount = 0;
    int shift = 0; // messageShift
    // The width of each line at size, measured when the line is first drawn.
    std::vector<double> widths;
    // The lines laid out at size as the one paragraph they are, so that each
    // reads in the message's direction; none while they have no height.
    std::shared_ptr<const Paragraph> paragraph;

    bool measuredFrom(const QString &text, double areaWidth, double timeAreaHeight, double messageAreaHeight,
                      int lineHeightAtStart, double standInWidthAtStart) const;
};

// Message: the size fitted to the height of the message area.
float messageHeightFittedSize(float size, double messageHeight, qint64 blockHeight);
// True when the joined message is short enough for the stand-in to cap
// its size.
bool measuredAsShortMessage(const QString &joined);
// The width a message is fitted to 95 % of the area by: its widest line. A
// short message is measured as no narrower than the stand-in, so that a few
// letters don't grow huge; one wider than the stand-in, as a few ideographs
// are, keeps its own width and so stays inside the area.
double messageFitWidth(const QString &joined, double widestLine, double standInWidth);
// The line count the vertical centring assumes, from the message field
// itself (one per 30 characters, truncated).
qint64 messageLineCount(const QString &message);
// Baseline of message line index, from the line height at the final size.
int messageBaseline(qint64 index, int lineHeight, qint64 lineCount, double messageHeight, double timeHeight);
// How far the lines move down from messageBaseline (up when negative). The
// line count above counts characters, not the lines drawn, and a block of
// long words or of many lines would reach into the time area or below the
// bottom edge. A block that lies inside the message area, from the font's
// ascent above its first baseline to its descent below its last, stays
// where it is; any other moves just enough to lie inside, and where it
// can't, it starts below the time area.
int messageShift(qint64 lines, int lineHeight, qint64 lineCount, double messageHeight, double timeHeight, double ascent,
                 double descent);

// The end time has passed: both dates present and the current one strictly
// later.
bool isOvertime(const DatePtr &stop, const DatePtr &current);
// A threshold of whole minutes holds while minutes ≥ countdown / 60.
bool thresholdHolds(qint64 minutes, qint64 countdown);
bool warningColorApplies(bool warning, qint64 minutes, qint64 countdown, bool overtime);
bool flashRuleHolds(bool flashing, qint64 minutes, qint64 countdown);

// The clock by display-format code (CountdownEngine::clockText), with the
// overtime sign in front in overtime.
QString clockText(const Date &time, qint64 format, bool overtime);

// The painted area: the time area and the message area below it.
QRect backgroundRect(double timeWidth, double timeHeight);
// The preview frame's bars, in drawing order: left, top, bottom, right.
std::array<QRect, 4> previewBars(double timeWidth, double timeHeight);
constexpr int previewBarThickness = 4;

} // namespace DisplayLayout
