#include "app/Startup.h"

#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/MainMenuBar.h"
#include "app/version.h"
#include "settings/ApplicationIdentifier.h"
#include "toolkit/exceptions.h"
#include "toolkit/guard.h"
#include "windows/WindowProducer.h"

#include <QApplication>
#include <QTimer>

Startup::Startup() = default;

Startup::~Startup() = default;

int Startup::_Main()
{
    int exitCode = 0;
    try {
        _EarlyStartup();
        // The default window opens once the event loop runs, as the
        // application is then ready to show windows.
        QTimer::singleShot(0, qApp, [this] { guardedCall([this] { _LateStartup(); }); });
        exitCode = runEventLoop();
    } catch (const std::exception &error) {
        reportUnhandled(error);
        exitCode = 1;
    }
    return exitCode;
}

void Startup::_EarlyStartup()
{
    // High-resolution display support is always on in Qt 6: sizes are
    // logical pixels and drawing is sharp on scaled screens.
    // The windows are laid out and the display draws left to right, whatever
    // Qt took from the command line (-reverse) or from the language: a
    // countdown "-0:42" must not read "0:42-".
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // The desktop entry's name, by which docks and task switchers match the
    // windows to it, and which Wayland compositors take as the app id.
    QGuiApplication::setDesktopFileName(applicationIdentifier());
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
}

void Startup::_InitFileTypes()
{
    FileTypes1::init();
}

void Startup::_NewAppInstance()
{
    m_app = std::make_unique<App>();
    m_app->Constructor();
#ifndef Q_OS_MACOS
    m_app->_x_SetVersionData(Version::MajorVersion, Version::MinorVersion, Version::BugVersion,
                             Version::NonReleaseVersion, Version::StageCode, QString::fromLatin1(Version::ShortVersion),
                             QString::fromLatin1(Version::LongVersion), QString::fromLatin1(Version::PackageInfo));
#endif
    m_app->setMenuBar(mainMenuBar());
    m_app->Register();
}

void Startup::_ApplicationAddMenuHandlers()
{}

void Startup::_LateStartup()
{
    _MakeDefaultView();
}

void Startup::_MakeDefaultView()
{
    openDefaultWindow();
}

MenuBar *Startup::mainMenuBar()
{
    return MainMenuBar::Instance();
}

void Startup::openDefaultWindow()
{
    WindowProducer::Instance();
}

int Startup::runEventLoop()
{
    return QApplication::exec();
}
