// This program sees a bitmap font besides the tests' fonts, as a machine
// with fonts-terminus-otb does (bitmapfonts.conf.in), and Qt matches it, at
// its own 12 pixels, for a size too small for a pixel. A display panel with
// a long message draws exactly what it draws under the tests' fonts alone,
// which a second run of this program draws for it to compare with.
#include "display/ContainerView.h"
#include "support/longmessages.h"
#include "support/paintreference.h"
#include "support/pixels.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString bitmapFamily = QStringLiteral("Terminus");
// Set for the run that draws the references: the folder they go to.
const char referencesVariable[] = "TAVOLIN_BITMAP_FONTS_REFERENCES";

struct Case
{
    const char *name;
    QString message;
    QSize size;
    // Whether the message shows at all: where its size is too small for a
    // pixel, it leaves its area blank.
    bool shown;
};

QList<Case> cases()
{
    using LongMessages::linesOfOneWord;
    using LongMessages::ofLength;
    const QChar end = QLatin1Char('.');
    // The Presenter window as it first opens.
    const QSize presenter(472, 344);
    const QSize fullHd(1920, 1080);
    return {
        {"8,000 characters at 472 x 344", ofLength(8000, end), presenter, false},
        {"100,000 characters at 1920 x 1080", ofLength(100000, end), fullHd, false},
        {"1 MB at 1920 x 1080", ofLength(1000000, end), fullHd, false},
        {"1 MB at 472 x 344", ofLength(1000000, end), presenter, false},
        // The most lines that still have a height at 1920 x 1080, and one
        // more.
        {"499 lines at 1920 x 1080", linesOfOneWord(499), fullHd, true},
        {"500 lines at 1920 x 1080", linesOfOneWord(500), fullHd, false},
        {"2,000 characters at 472 x 344", ofLength(2000, end), presenter, true},
    };
}

QImage drawn(const Case &c)
{
    ContainerView view;
    view.resize(c.size);
    view.show();
    PaintReference::configureCountdown(view, c.size);
    view.preview = false;
    view.Message = c.message;
    return Pixels::grab(view);
}

QString referenceFile(const QString &folder, int index)
{
    return QStringLiteral("%1/%2.png").arg(folder).arg(index);
}

// The run that sees no bitmap font.
int drawReferences(const QString &folder)
{
    if (QFontDatabase::families().contains(bitmapFamily)) {
        qCritical("The references see the bitmap font %s", qPrintable(bitmapFamily));
        return 1;
    }
    const QList<Case> all = cases();
    for (int i = 0; i < all.size(); ++i) {
        if (!drawn(all.at(i)).save(referenceFile(folder, i))) {
            qCritical("Can't write %s", qPrintable(referenceFile(folder, i)));
            return 1;
        }
    }
    return 0;
}

// The message's ink: in the lower half, over the black ground.
QRect messageInk(const QImage &image)
{
    const QRect area(0, image.height() / 2, image.width(), image.height() / 2);
    return Pixels::inkBounds(image, area, qRgb(0, 0, 0));
}

QString described(const QRect &ink)
{
    if (ink.isEmpty())
        return QStringLiteral("no ink");
    return QStringLiteral("ink on rows %1 to %2").arg(ink.top()).arg(ink.bottom());
}

} // namespace

class TestBitmapFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsWithoutBitmapFont_data();
    void sameAsWithoutBitmapFont();

private:
    QTemporaryDir m_references;
};

void TestBitmapFonts::initTestCase()
{
    TestSupport::init();
    // ./dev installs it for the tests.
    if (!QFontDatabase::families().contains(bitmapFamily))
        QFAIL("The bitmap font Terminus (fonts-terminus-otb) is not among the fonts");
    // Otherwise the comparison would show nothing.
    QFont tiny(QStringLiteral("Helvetica"));
    tiny.setPointSizeF(0.1);
    QCOMPARE(QFontInfo(tiny).family(), bitmapFamily);

    QVERIFY(m_references.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), QStringLiteral(TAVOLIN_REFERENCE_FONTS_CONF));
    environment.insert(QString::fromLatin1(referencesVariable), m_references.path());
    QProcess references;
    references.setProcessEnvironment(environment);
    references.setProcessChannelMode(QProcess::ForwardedChannels);
    references.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(references.waitForFinished(240000));
    QCOMPARE(references.exitStatus(), QProcess::NormalExit);
    QCOMPARE(references.exitCode(), 0);
}

void TestBitmapFonts::sameAsWithoutBitmapFont_data()
{
    QTest::addColumn<int>("index");
    const QList<Case> all = cases();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).name) << i;
}

void TestBitmapFonts::sameAsWithoutBitmapFont()
{
    QFETCH(int, index);
    const Case c = cases().at(index);
    const QImage reference = QImage(referenceFile(m_references.path(), index)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!reference.isNull());
    QCOMPARE(!messageInk(reference).isEmpty(), c.shown);

    const QImage image = drawn(c);
    QVERIFY2(image == reference, qPrintable(QStringLiteral("The message shows %1, without the bitmap font %2")
                                                .arg(described(messageInk(image)), described(messageInk(reference)))));
}

// Run with the references' variable set, the program draws the references
// and ends; otherwise it is the test.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    const QString references = qEnvironmentVariable(referencesVariable);
    if (!references.isEmpty()) {
        TestSupport::init();
        return drawReferences(references);
    }
    TestBitmapFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bitmapfonts.moc"
