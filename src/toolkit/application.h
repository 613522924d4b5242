#pragma once

#include <QObject>
#include <QString>
#include <exception>

class MenuBar;

// The application object: its menu bar, the version data of the Windows
// build, and the handler of exceptions that no code caught.
class Application : public QObject
{
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // The registered application object, or none before start-up registered it.
    static Application *current();
    void Register();

    MenuBar *menuBar() const { return m_menuBar; }
    void setMenuBar(MenuBar *bar) { m_menuBar = bar; }

    // Version data; the Windows build records it at start-up.
    void _x_SetVersionData(int major, int minor, int bug, int nonRelease, int stage, const QString &shortVersion,
                           const QString &longVersion, const QString &packageInfo);
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    int NonReleaseVersion = 0;
    int StageCode = 0;
    QString ShortVersion;
    QString LongVersion;
    QString PackageInfo;

    // Shows the exception's text in a message box; the program keeps running.
    virtual void UnhandledException(const std::exception &error);
    static QString exceptionText(const std::exception &error);

private:
    MenuBar *m_menuBar = nullptr;
};
