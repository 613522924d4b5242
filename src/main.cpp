#include "app/QtArguments.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt takes its own options from the arguments; the program reads none.
    QtArguments arguments(argc, argv);
    QApplication application(arguments.count(), arguments.values());
    QApplication::setApplicationName(QStringLiteral("Tavolin"));
    Startup startup;
    return startup._Main();
}
