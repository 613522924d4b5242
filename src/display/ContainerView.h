#pragma once

#include "countdown/CountdownEngine.h"
#include "display/CustomTimer.h"
#include "display/DisplayLayout.h"
#include "toolkit/containercontrol.h"
#include "toolkit/date.h"

#include <optional>

class Graphics;
struct DisplayAreas;

// The display panel: a clock or countdown text in the upper half (the time
// area) and a word-wrapped message in the lower half (the message area).
// Callers write the public fields and then call TimeRefresh.
class ContainerView : public ContainerControl
{
    Q_OBJECT
public:
    explicit ContainerView(QWidget *parent = nullptr);

    // What the panel shows. Writers set these directly; a change shows at
    // the next paint, which TimeRefresh asks for. Colours are names (see
    // ColorNames); any other text gives the element's fallback colour.

    // The instant the clock shows; later than TimeStop is overtime. Shared
    // with the producer's tick, not copied; a paint that finds none sets it
    // to now.
    DatePtr TimeCurrent;
    // Whole seconds between TimeCurrent and TimeStop, never negative:
    // overtime shows in the dates, not here. Divided by 60 for the warnings.
    qint64 Countdown = 0;
    QString Message = QStringLiteral("Your Message Goes Here");
    // When the panel opened; carried between panels, never drawn.
    DatePtr TimeStart;
    // The end time; none means no overtime.
    DatePtr TimeStop;
    QString ColorBackground;
    QString ColorTime = QStringLiteral("&c0000ff");
    // The time area shows CountdownText; DisplayingTime, the clock, wins
    // when both are set, and with neither the area stays empty.
    bool DisplayingCountdown = true;
    bool DisplayingTime = true;
    bool DisplayingMessage = true;
    // The countdown as its writer rendered it, its "-" in overtime included.
    QString CountdownText;
    QString ColorMessage = QStringLiteral("&cffffff");
    // The flash warning is on; it flashes while warningflashingtime holds.
    bool Flashing = false;
    // The colour warning is on: the time in warningcolor while
    // warningcolortime holds, and for the whole overtime.
    bool warning = false;
    QString warningcolor;
    // Thresholds in whole minutes: one holds while minutes >= Countdown / 60.
    qint64 warningcolortime = 0;
    qint64 warningflashingtime = 0;
    // The clock's display-format code, 0 to 3; any other value draws as 3.
    qint64 format = CountdownEngine::FormatHoursMinutes;
    // The two areas in pixels, fractions kept: the time area from the top,
    // TimeWidth by TimeHeight, and the message area below it, TimeWidth by
    // MessageHeight. Writers keep both heights equal. MessageWidth is
    // carried along and read by nothing.
    double MessageHeight = 0;
    double TimeHeight = 0;
    double MessageWidth = 0;
    double TimeWidth = 0;
    // The flash phase: the time text is drawn only while it is true.
    bool timeVisible = true;
    // Draws the yellow frame that marks the preview.
    bool preview = false;

    Canvas *CanvasTime() const;
    CustomTimer *TimerFlashing() const;

    void CanvasTime_Paint(Canvas *canvas, Graphics *g);
    void CanvasTime_Open(Canvas *canvas);
    void TimerFlashing_Action(CustomTimer *timer);

    void Event_Open() override;
    void Event_Resizing() override;
    void Event_Resized() override;

    // Repaints, and runs the flash timer while the flash warning holds.
    void TimeRefresh();

    // The display values its hosts give an instance: no colour names yet
    // (so the fallbacks show), empty texts, zero areas and thresholds.
    void applyHostDesign(const QString &colorBackground);

    // Takes the time and message areas and puts the canvas where they say.
    void placeAreas(const DisplayAreas &areas);

private:
    // Both areas from the panel's own size, the canvas back at 0, 0.
    void fitAreasToSize();

    // The message fitted to its area at the start size g holds.
    DisplayLayout::FittedMessage &fittedMessage(Graphics &g);
    void drawMessage(Graphics &g);

    std::optional<DisplayLayout::FittedMessage> m_fittedMessage;
};
