// The yardstick for start-up: the least a Qt Widgets program does to show
// two top-level windows with the titles and sizes of Tavolin's, each with
// one line of text, so that both programs pay for setting up fonts before
// their windows show.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

void addLine(QWidget *window, const QString &text)
{
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(text, window), 0, Qt::AlignCenter);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget producer;
    producer.setWindowTitle(QStringLiteral("Producer Window"));
    addLine(&producer, QStringLiteral("10:45 AM"));
    producer.resize(800, 520);
    QWidget presenter;
    presenter.setWindowTitle(QStringLiteral("Presenter Window"));
    addLine(&presenter, QStringLiteral("Your Message Goes Here"));
    presenter.resize(472, 344);
    producer.show();
    presenter.show();
    return QApplication::exec();
}
