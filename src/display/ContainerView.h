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

    DatePtr TimeCurrent;
    qint64 Countdown = 0;
    QString Message = QStringLiteral("Your Message Goes Here");
    DatePtr TimeStart;
    DatePtr TimeStop;
    QString ColorBackground;
    QString ColorTime = QStringLiteral("&c0000ff");
    bool DisplayingCountdown = true;
    bool DisplayingTime = true;
    bool DisplayingMessage = true;
    QString CountdownText;
    QString ColorMessage = QStringLiteral("&cffffff");
    bool Flashing = false;
    bool warning = false;
    QString warningcolor;
    qint64 warningcolortime = 0;
    qint64 warningflashingtime = 0;
    qint64 format = CountdownEngine::FormatHoursMinutes;
    double MessageHeight = 0;
    double TimeHeight = 0;
    double MessageWidth = 0;
    double TimeWidth = 0;
    bool timeVisible = true;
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
