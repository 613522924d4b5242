#pragma once

#include "toolkit/controlhost.h"

#include <QMainWindow>
#include <QTimer>

class MenuBar;
class MenuItem;

// The design values of a top-level window.
struct WindowDesign
{
    QString title;
    int width = 0;
    int height = 0;
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 32000;
    int maxHeight = 32000;
    bool resizeable = true;
    bool fullScreenButton = false;
};

// A top-level window whose content holds controls. Width and Height are the
// content's size, below any menu bar. A closed window is destroyed and no
// longer counts as open.
class Window : public QMainWindow
{
    Q_OBJECT
public:
    Window();

    ControlHost &controls() { return m_host; }
    const ControlHost &controls() const { return m_host; }
    QWidget *content() const { return m_content; }

    void applyDesign(const WindowDesign &design);

    int Width() const;
    int Height() const;
    // A window that the window system holds maximised or full screen
    // keeps the size it was given; see layOutForHeldSize.
    void setWidth(int width);
    void setHeight(int height);

    // Shares the menu bar's items with this window.
    void setMenuBar(MenuBar *bar);
    MenuBar *menuBarItems() const { return m_menuBar; }
    // The item of that name anywhere in the window's menu bar, or none.
    MenuItem *findMenuItem(const QString &name) const;

    void Show();
    // Runs the Open of every control, then the window's own.
    void runOpen();
    bool isOpen() const { return m_open; }
    bool isClosed() const { return m_closed; }

    virtual void Event_Open() {}
    virtual void Event_Resizing() {}
    virtual void Event_Resized() {}
    virtual void Event_Maximize() {}

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void contentResized(const QSize &size);
    void layOutForHeldSize(const QSize &size);
    bool sizeHeldByWindowSystem() const;
    void followRealSize();

    QWidget *m_content;
    ControlHost m_host;
    MenuBar *m_menuBar = nullptr;
    QTimer m_resized;
    bool m_open = false;
    bool m_closed = false;
    bool m_followPending = false;
    bool m_madeBigBySystem = false;
};
