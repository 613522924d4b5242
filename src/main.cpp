#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt takes its own options from the arguments; the program reads none.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavolin"));
    Startup startup;
    return startup._Main();
}
