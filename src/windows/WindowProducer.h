#pragma once

#include "toolkit/date.h"
#include "toolkit/window.h"

class ContainerProducer;
class MenuItem;
class QuitMenuItem;
class Timer;

// The operator's window and the application's default window. Its clock
// drives the whole system once a second.
class WindowProducer : public Window
{
    Q_OBJECT
public:
    WindowProducer();

    // The open Producer window, or a new one.
    static WindowProducer *Instance();

    // The instant of the last stamp (open or tick).
    DatePtr TimeCurrent;

    // Construction steps.
    void Layout();
    void CreateControls();

    Timer *TimerClock() const;
    ContainerProducer *ContainerProducer1() const;

    // The one-second tick.
    void TimerClock_Action(Timer *timer);

    // The items of the menu bar, by name; none when the bar lacks one.
    MenuItem *EditMenu() const;
    MenuItem *EditSelectAll() const;
    MenuItem *EditSeparator2() const;
    MenuItem *EditClear() const;
    MenuItem *EditPaste() const;
    MenuItem *EditCopy() const;
    MenuItem *EditCut() const;
    MenuItem *EditSeparator1() const;
    MenuItem *EditUndo() const;
    MenuItem *FileMenu() const;
    QuitMenuItem *FileQuit() const;

    void Event_Open() override;
    void Event_Resizing() override;
    void Event_Resized() override;

    // Fits the producer's two displays to the Presenter window's
    // proportions.
    void UpdateRatio();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MenuItem *menuItem(const QString &name) const;
};
