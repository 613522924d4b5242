// The yardstick for start-up: the least a Qt Widgets program does to show
// two top-level windows with the titles and sizes of Tavolin's.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget producer;
    producer.setWindowTitle(QStringLiteral("Producer Window"));
    producer.resize(800, 520);
    QWidget presenter;
    presenter.setWindowTitle(QStringLiteral("Presenter Window"));
    presenter.resize(472, 344);
    producer.show();
    presenter.show();
    return QApplication::exec();
}
