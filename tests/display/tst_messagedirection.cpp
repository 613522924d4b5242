// A message reads in its own direction: right to left where its first
// strong letter is, with the order of its letters resolved over the whole
// message, each wrapped line in its place.
#include "display/ContainerView.h"
#include "support/paintreference.h"
#include "support/pixels.h"
#include "support/testsupport.h"
#include "toolkit/graphics.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

namespace {

// Set for the run that draws a message as Qt lays it out: the request's
// file and where the drawing goes.
const char requestVariable[] = "TAVOLIN_DIRECTION_REQUEST";
const char drawingVariable[] = "TAVOLIN_DIRECTION_DRAWING";

// What the display draws of a message: its lines, in their font, each from
// its left end on its baseline.
struct Message
{
    QSize size;
    QString font;
    QStringList lines;
    QList<QPoint> at;
};

QDataStream &operator<<(QDataStream &out, const Message &m)
{
    return out << m.size << m.font << m.lines << m.at;
}

QDataStream &operator>>(QDataStream &in, Message &m)
{
    return in >> m.size >> m.font >> m.lines >> m.at;
}

// The message as one QTextLayout lays it out and draws it, the lines ended
// where the display ends them and its direction found by Qt, on the
// display's black ground.
QImage drawnByQt(const Message &m)
{
    QImage image(m.size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QFont font;
    font.fromString(m.font);
    QTextLayout layout(m.lines.join(QChar::LineSeparator), font, &image);
    QTextOption option;
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    if (layout.lineCount() != m.lines.size())
        return QImage();
    QPainter painter(&image);
    painter.setPen(Qt::white);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        line.draw(&painter, QPointF(m.at.at(i).x(), m.at.at(i).y() - line.ascent()));
    }
    return image;
}

// Qt's drawing, as a process that drew nothing before draws it: the face Qt
// shares between the sizes of a font moves big outlines once it has hinted
// small glyphs, and the display fills big text from faces of its own, which
// have hinted nothing.
QImage drawnByQtAfresh(const Message &m, const QString &folder)
{
    const QString request = folder + QStringLiteral("/request");
    const QString drawing = folder + QStringLiteral("/drawing.png");
    QFile file(request);
    if (!file.open(QIODevice::WriteOnly))
        return QImage();
    QDataStream out(&file);
    out << m;
    file.close();
    if (!TestSupport::runAfresh(
            {{QString::fromLatin1(requestVariable), request}, {QString::fromLatin1(drawingVariable), drawing}}))
        return QImage();
    return QImage(drawing).convertToFormat(QImage::Format_RGB32);
}

int drawRequest(const QString &request, const QString &drawing)
{
    QFile file(request);
    Message m;
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QDataStream in(&file);
    in >> m;
    const QImage image = drawnByQt(m);
    return !image.isNull() && image.save(drawing, "PNG", 100) ? 0 : 1;
}

void showMessage(ContainerView &view, const QSize &size, const QString &message)
{
    PaintReference::configureCountdown(view, size);
    view.preview = false;
    view.Message = message;
}

int differingPixels(const QImage &a, const QImage &b)
{
    int pixels = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            pixels += a.pixel(x, y) != b.pixel(x, y);
    }
    return pixels;
}

} // namespace

class TestMessageDirection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::init();
        // As the program lays out its windows and draws its clock, whatever
        // the language: the message alone takes a direction of its own.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void orderOfEachLine_data();
    void orderOfEachLine();
};

void TestMessageDirection::orderOfEachLine_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QSize>("size");
    for (const QSize size : {QSize(520, 380), QSize(1920, 1080)}) {
        const auto row = [&](const char *name, const QString &message) {
            QTest::addRow("%s, %dx%d", name, size.width(), size.height()) << message << size;
        };
        row("Arabic first, English after", QStringLiteral("مرحبا بكم في AI Summit"));
        // Wrapped: "ברוכים הבאים לכנס Open Source" / "Summit בתל אביב".
        row("Hebrew first, English inside", QStringLiteral("ברוכים הבאים לכנס Open Source Summit בתל אביב"));
        row("a figure first", QStringLiteral("10 دقائق استراحة"));
        row("punctuation last", QStringLiteral("בעוד 5 דקות!"));
        row("C++ inside Hebrew", QStringLiteral("הרצאה על C++ היום"));
        // The mark, not the Latin word after it, decides; both lines read
        // right to left.
        row("a leading RLM before Latin", QStringLiteral("\u200FZoom: הקישור להרצאה נמצא בתיבת ההודעות של הכנס"));
        // The second line, "14:30 באולם הראשי, נא לא לאחר!", begins with a
        // figure and ends with punctuation.
        row("a leading RLM, wrapped",
            QStringLiteral("\u200Fההרצאה של ד״ר כהן תתחיל בשעה 14:30 באולם הראשי, נא לא לאחר!"));
        // The embedding opens on the first line and closes on the second,
        // which starts with a Latin word inside it.
        row("RLE to PDF across a line end",
            QStringLiteral("Next session: \u202Bהרצאה על מערכות Kubernetes בענן הציבורי\u202C at 14:30"));
        // "سيبدأ العرض الرئيسي بعد قليل في" / "Microsoft Teams، رابط الجلسة في" /
        // "البريد".
        row("Arabic wrapped, a line beginning in English",
            QStringLiteral("سيبدأ العرض الرئيسي بعد قليل في Microsoft Teams، رابط الجلسة في البريد"));
        // Left to right; the second line, "- بكم في القاهرة", begins with a
        // dash between two Arabic words, so it reads with them.
        row("English first with an Arabic phrase",
            QStringLiteral("Welcome to our guests: أهلا وسهلا - بكم في القاهرة"));
    }
}

// The display draws each line's glyphs in the order, and at the places,
// that Qt's layout of the whole message gives them, where the display puts
// the line.
void TestMessageDirection::orderOfEachLine()
{
    QFETCH(QString, message);
    QFETCH(QSize, size);
    ContainerView view;
    showMessage(view, size, message);

    QImage drawn(size, QImage::Format_RGB32);
    const PaintReference::Reference plan = PaintReference::plan(view, drawn);
    {
        // As on the canvas, whose painter takes its direction: the
        // application's, left to right.
        QPainter painter(&drawn);
        painter.setLayoutDirection(view.CanvasTime()->layoutDirection());
        Graphics g(&painter, size.width(), size.height());
        view.CanvasTime_Paint(view.CanvasTime(), &g);
    }

    Message m;
    m.size = size;
    m.font = plan.texts.back().font.toString();
    // The first text is the countdown's.
    for (size_t i = 1; i < plan.texts.size(); ++i) {
        m.lines << plan.texts.at(i).text;
        m.at << plan.texts.at(i).at;
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QImage expected = drawnByQtAfresh(m, folder.path());
    QVERIFY(!expected.isNull());

    const QRect area = Pixels::messageArea(view);
    const QImage shown = drawn.copy(area);
    const QImage wanted = expected.copy(area);
    QVERIFY(Pixels::inkBounds(wanted, wanted.rect(), qRgb(0, 0, 0)).isValid());
    const int differing = differingPixels(shown, wanted);
    if (differing > 0) {
        folder.setAutoRemove(false);
        shown.save(folder.filePath(QStringLiteral("shown.png")));
        wanted.save(folder.filePath(QStringLiteral("wanted.png")));
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ in lines [%2]; see %3")
                                            .arg(differing)
                                            .arg(m.lines.join(QStringLiteral("] [")))
                                            .arg(folder.path())));
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString request = qEnvironmentVariable(requestVariable);
    if (!request.isEmpty()) {
        TestSupport::init();
        return drawRequest(request, qEnvironmentVariable(drawingVariable));
    }
    TestMessageDirection test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_messagedirection.moc"
