/*
 * Catches whatever a handler throws and passes it to the current application's exception handler,
 * or shows its text in a message box when there is no application.
 */
#include "toolkit/guard.h"

#include "toolkit/application.h"
#include "toolkit/exceptions.h"
#include "toolkit/msgbox.h"

void reportUnhandled(const std::exception &error)
{
    if (Application *app = Application::current()) {
        app->UnhandledException(error);
        return;
    }
    MsgBox(Application::exceptionText(error));
}

void guardedCall(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        reportUnhandled(error);
    } catch (...) {
        // A throw that is no std::exception is reported as a runtime exception with fixed text.
        reportUnhandled(RuntimeException(QStringLiteral("An unknown exception occurred.")));
    }
}
