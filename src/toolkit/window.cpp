#include "toolkit/window.h"

#include "toolkit/guard.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QWindow>

namespace {
constexpr int settleMsecs = 100;
constexpr Qt::WindowStates bigStates = Qt::WindowMaximized | Qt::WindowFullScreen;
} // namespace

Window::Window() : m_content(new QWidget(this)), m_host(m_content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(m_content);
    m_content->installEventFilter(this);
    m_resized.setSingleShot(true);
    m_resized.setInterval(settleMsecs);
    connect(&m_resized, &QTimer::timeout, this, [this] { guardedCall([this] { Event_Resized(); }); });
}

void Window::applyDesign(const WindowDesign &design)
{
    setWindowTitle(design.title);
    m_content->setMinimumSize(design.minWidth, design.minHeight);
    m_content->setMaximumSize(design.maxWidth, design.maxHeight);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint;
    if (design.resizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    if (design.fullScreenButton)
        flags |= Qt::WindowFullscreenButtonHint;
    setWindowFlags(flags);
    m_content->resize(design.width, design.height);
    m_host.setLayoutSize(QSize(design.width, design.height));
    resize(design.width, design.height + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
    if (!design.resizeable)
        setFixedSize(size());
    // Centred on the main screen.
    const QRect screen = Screen::mainGeometry();
    move(screen.center() - rect().center());
}

int Window::Width() const
{
    return m_content->width();
}

int Window::Height() const
{
    return m_content->height();
}

void Window::setWidth(int width)
{
    if (sizeHeldByWindowSystem())
        layOutForHeldSize(QSize(width, m_host.layoutSize().height()));
    else
        resize(width + (this->width() - m_content->width()), this->height());
}

void Window::setHeight(int height)
{
    if (sizeHeldByWindowSystem())
        layOutForHeldSize(QSize(m_host.layoutSize().width(), height));
    else
        resize(this->width(), height + (this->height() - m_content->height()));
}

void Window::layOutForHeldSize(const QSize &size)
{
    // Asking a window manager to resize a window it holds maximised makes it
    // let go, and the window stays screen-sized wherever it stood. So the
    // window keeps the size it was given: its controls are laid out for the
    // size asked for, as the code that asks expects, and then follow the
    // window's real size, as if the manager had put the window back: at the
    // end of the Maximize that asked, or else at the next turn of the event
    // loop.
    m_host.ownerResized(size);
    if (m_followPending)
        return;
    m_followPending = true;
    QMetaObject::invokeMethod(this, &Window::followRealSize, Qt::QueuedConnection);
}

bool Window::sizeHeldByWindowSystem() const
{
    if (!(windowState() & bigStates))
        return false;
    // A bare X server neither frames a window nor maximises one itself; there
    // the size is set as asked.
    const QWindow *handle = windowHandle();
    return m_madeBigBySystem || (handle && !handle->frameMargins().isNull());
}

void Window::followRealSize()
{
    m_followPending = false;
    if (m_host.layoutSize() != m_content->size())
        contentResized(m_content->size());
}

void Window::setMenuBar(MenuBar *bar)
{
    m_menuBar = bar;
    if (bar)
        bar->populate(QMainWindow::menuBar());
}

MenuItem *Window::findMenuItem(const QString &name) const
{
    return m_menuBar ? m_menuBar->FindItem(name) : nullptr;
}

void Window::Show()
{
    show();
    raise();
}

void Window::runOpen()
{
    m_host.openControls();
    m_open = true;
    guardedCall([this] { Event_Open(); });
}

void Window::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        m_closed = true;
}

void Window::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
    const bool big = windowState() & bigStates;
    if (big == bool(old & bigStates))
        return;
    // A change that comes from the window system is a window manager's, at
    // the user's request, and the manager holds the size it gives: also
    // full screen, where it takes the window's frame away.
    m_madeBigBySystem = big && event->spontaneous();
    if (!big || !m_open)
        return;
    guardedCall([this] { Event_Maximize(); });
    // The window system announces the state before it gives the size. Sizes
    // the handler set on a window it holds lay the controls out for a size
    // the window doesn't have yet: they follow its real size before
    // anything is painted, so that no frame is drawn for the wrong size.
    if (m_followPending)
        followRealSize();
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        contentResized(static_cast<QResizeEvent *>(event)->size());
    return QMainWindow::eventFilter(watched, event);
}

void Window::contentResized(const QSize &size)
{
    // The controls follow first, so that the window's own handler sees
    // them at their new size.
    m_host.ownerResized(size);
    if (!m_open)
        return;
    guardedCall([this] { Event_Resizing(); });
    m_resized.start();
}
