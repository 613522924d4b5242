/*
 * Keeps one registered application object in a function-local static, reached through current(),
 * and shows the text of uncaught exceptions in a message box. Register replaces any earlier
 * registration, and the destructor clears it only when this object is the one registered.
 */
#include "toolkit/application.h"

#include "toolkit/exceptions.h"
#include "toolkit/msgbox.h"

namespace {
Application *&registered()
{
    static Application *app = nullptr;
    return app;
}
} // namespace

Application::Application() = default;

Application::~Application()
{
    if (registered() == this)
        registered() = nullptr;
}

Application *Application::current()
{
    return registered();
}

void Application::Register()
{
    registered() = this;
}

void Application::_x_SetVersionData(int major, int minor, int bug, int nonRelease, int stage,
                                    const QString &shortVersion, const QString &longVersion, const QString &packageInfo)
{
    MajorVersion = major;
    MinorVersion = minor;
    BugVersion = bug;
    NonReleaseVersion = nonRelease;
    StageCode = stage;
    ShortVersion = shortVersion;
    LongVersion = longVersion;
    PackageInfo = packageInfo;
}

QString Application::exceptionText(const std::exception &error)
{
    // A RuntimeException gives its own Message; for any other exception, the bytes of what() are
    // read in the local 8-bit encoding.
    if (auto *rt = dynamic_cast<const RuntimeException *>(&error))
        return rt->Message();
    return QString::fromLocal8Bit(error.what());
}

void Application::UnhandledException(const std::exception &error)
{
    MsgBox(exceptionText(error));
}
