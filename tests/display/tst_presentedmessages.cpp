// What the operator types into the message editor, applied and saved: how
// the Presenter window shows it and what the preferences file keeps.
#include "display/ContainerView.h"
#include "producer/ContainerProducer.h"
#include "support/longmessages.h"
#include "support/panelfixture.h"
#include "support/pixels.h"
#include "support/producertestcase.h"
#include "support/sqlfile.h"
#include "support/testsupport.h"
#include "windows/WindowPresenter.h"
#include "windows/WindowProducer.h"

#include <QtTest>

namespace {

// Types the text key by key into the editor, in place of what it holds; a
// "\n" is the Return key.
void type(TextArea *editor, const QString &text)
{
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Clock ink is bluish; message ink is white or grey over the black ground.
bool isClock(QRgb p)
{
    return qBlue(p) > qRed(p);
}

bool isMessage(QRgb p)
{
    return qRed(p) > 0 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
}

struct Ink
{
    int clockBottom = -1;
    int unknown = 0; // neither clock nor message ink: the two mixed
    QList<QPair<int, int>> messageBands;
};

Ink inkOf(const QImage &image)
{
    Ink ink;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool message = false;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (isClock(p))
                ink.clockBottom = y;
            else if (isMessage(p))
                message = true;
            else if (p != qRgb(0, 0, 0))
                ++ink.unknown;
        }
        if (message && !inBand)
            ink.messageBands.append({y, y});
        if (message)
            ink.messageBands.last().second = y;
        inBand = message;
    }
    return ink;
}

// Words of a band: runs of ink columns apart by more than a fifth of the
// band's height, far less than a blank and far more than letters leave.
int wordsIn(const QImage &image, const QPair<int, int> &band)
{
    const int gap = (band.second - band.first + 1) / 5;
    int words = 0;
    int blank = gap + 1;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = band.first; y <= band.second && !ink; ++y)
            ink = isMessage(image.pixel(x, y));
        if (ink && blank > gap)
            ++words;
        blank = ink ? 0 : blank + 1;
    }
    return words;
}

} // namespace

class TestPresentedMessages : public ProducerTestCase
{
    Q_OBJECT
private slots:
    void init();

    void everyLineShowsApart_data();
    void everyLineShowsApart();
    void longMessagesKeepToTheirArea_data();
    void longMessagesKeepToTheirArea();
    void shortMessagesKeepToTheWindow_data();
    void shortMessagesKeepToTheWindow();
    void specialCharactersKept();

private:
    WindowProducer *m_producer = nullptr;
    ContainerProducer *m_panel = nullptr;
};

void TestPresentedMessages::init()
{
    ProducerTestCase::init();
    m_producer = PanelFixture::stoppedProducer();
    m_panel = m_producer->ContainerProducer1();
    QVERIFY(PanelFixture::presenterAt(QSize(960, 540)));
}

void TestPresentedMessages::everyLineShowsApart_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("words");
    // Wrapped at the first blank from character 30 on; the first Return is
    // a blank by the wrapping's rule, the second is drawn as one.
    QTest::newRow("three sentences") << "Welcome to the session\nPlease silence your phones\nQuestions at the end"
                                     << QList<int>{5, 4, 3};
    QTest::newRow("five words") << "Alpha\nBravo\nCharlie\nDelta\nEcho" << QList<int>{5};
    // A line separator, sent here as a key's text, as pasted text or a stored
    // message brings one (Shift+Return gives "\n"); it shows as a blank.
    QTest::newRow("line separator") << QStringLiteral("Wrap up\u2028Questions next") << QList<int>{4};
}

// Every word shows in the Presenter window, each line below the clock and
// apart from the others.
void TestPresentedMessages::everyLineShowsApart()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, words);
    type(m_panel->TextAreaMessage(), typed);
    QCOMPARE(m_panel->TextAreaMessage()->Text(), typed);
    m_panel->PushButtonApply()->Push();
    PanelFixture::paintNow();

    ContainerView *presented = WindowPresenter::Instance()->ContainerView1();
    QCOMPARE(presented->Message, typed);
    QVERIFY(presented->DisplayingTime);
    const QImage image = Pixels::grab(*presented);
    const Ink ink = inkOf(image);
    QCOMPARE(ink.unknown, 0);
    QVERIFY(ink.clockBottom > 0);
    QCOMPARE(ink.messageBands.size(), words.size());
    QVERIFY2(ink.messageBands.first().first > ink.clockBottom,
             qPrintable(QStringLiteral("message from row %1, clock down to %2")
                            .arg(ink.messageBands.first().first)
                            .arg(ink.clockBottom)));
    QVERIFY(ink.messageBands.last().second < image.height() - 1);
    for (int i = 0; i < words.size(); ++i)
        QCOMPARE(wordsIn(image, ink.messageBands.at(i)), words.at(i));
}

void TestPresentedMessages::longMessagesKeepToTheirArea_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lines");
    QTest::newRow("address list, 1920x1080") << LongMessages::addressList() << QSize(1920, 1080) << 8;
    QTest::newRow("address list, 472x344") << LongMessages::addressList() << QSize(472, 344) << 8;
    QTest::newRow("ordinary words, 1920x1080") << LongMessages::ordinaryWords() << QSize(1920, 1080) << 18;
}

// A long message, pasted and applied, shows below the clock and whole: every
// line as tall as the first, none cut at the bottom edge.
void TestPresentedMessages::longMessagesKeepToTheirArea()
{
    QFETCH(QString, message);
    QFETCH(QSize, size);
    QFETCH(int, lines);
    ContainerView *presented = PanelFixture::presenterAt(size);
    QVERIFY(presented);
    m_panel->TextAreaMessage()->setText(message);
    m_panel->PushButtonApply()->Push();
    PanelFixture::paintNow();
    QCOMPARE(presented->Message, message);

    const QImage image = Pixels::grab(*presented);
    const Ink ink = inkOf(image);
    QVERIFY(ink.clockBottom > 0);
    QCOMPARE(ink.unknown, 0);
    QCOMPARE(ink.messageBands.size(), lines);
    const QString where = QStringLiteral("clock ink down to row %1, message ink on rows %2 to %3 of %4")
                              .arg(ink.clockBottom)
                              .arg(ink.messageBands.first().first)
                              .arg(ink.messageBands.last().second)
                              .arg(image.height());
    QVERIFY2(ink.messageBands.first().first > ink.clockBottom, qPrintable(where));
    const auto height = [](const QPair<int, int> &band) { return band.second - band.first + 1; };
    for (const auto &band : ink.messageBands)
        QVERIFY2(qAbs(height(band) - height(ink.messageBands.first())) <= 1, qPrintable(where));
}

void TestPresentedMessages::shortMessagesKeepToTheWindow_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("capped"); // narrower than "Please Slow Down"
    for (const QSize size : {QSize(472, 344), QSize(1920, 1080)}) {
        const auto row = [&](const char *name, const QString &message, bool capped) {
            QTest::addRow("%s, %dx%d", name, size.width(), size.height()) << message << size << capped;
        };
        row("14 ideographs", QStringLiteral("本日の講演は十時に終わります"), false);
        row("12 Hangul syllables", QStringLiteral("발표시간이거의끝났습니다"), false);
        row("14 W", QStringLiteral("WWWWWWWWWWWWWW"), false);
        row("Hi", QStringLiteral("Hi"), true);
        row("14 capitals", QStringLiteral("HIHIHIHIHIHIHI"), true);
    }
}

// A short message wider than "Please Slow Down" is fitted to the window as
// a long one is, and no character of it is cut off at the edges; a
// narrower one still gets no bigger than "Please Slow Down" would.
void TestPresentedMessages::shortMessagesKeepToTheWindow()
{
    QFETCH(QString, message);
    QFETCH(QSize, size);
    QFETCH(bool, capped);
    ContainerView *presented = PanelFixture::presenterAt(size);
    QVERIFY(presented);
    const auto presentedInk = [&](const QString &text) {
        m_panel->TextAreaMessage()->setText(text);
        m_panel->PushButtonApply()->Push();
        PanelFixture::paintNow();
        const QImage image = Pixels::grab(*presented);
        QImage messageOnly(image.size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                messageOnly.setPixel(x, y, isMessage(image.pixel(x, y)) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
        return messageOnly;
    };
    const QImage ink = presentedInk(message);
    const QRect bounds = Pixels::inkBounds(ink, ink.rect(), qRgb(0, 0, 0));
    const QString where = QStringLiteral("message ink on columns %1 to %2 of %3")
                              .arg(bounds.left())
                              .arg(bounds.right())
                              .arg(size.width());
    QVERIFY2(!bounds.isEmpty(), qPrintable(where));
    QVERIFY2(bounds.left() >= 2 && bounds.right() <= size.width() - 3, qPrintable(where));
    if (!capped) {
        // As wide as the window allows, less its margins: not shrunk to the
        // stand-in's size either.
        QVERIFY2(bounds.width() >= 0.9 * size.width(), qPrintable(where));
        return;
    }
    // The first letter as tall as the "P" of "Please Slow Down", which is
    // fitted by its own width.
    const auto firstLetter = [](const QImage &image) {
        const QRect all = Pixels::inkBounds(image, image.rect(), qRgb(0, 0, 0));
        int right = all.left();
        while (right + 1 <= all.right() &&
               !Pixels::inkBounds(image, QRect(right + 1, all.top(), 1, all.height()), qRgb(0, 0, 0)).isEmpty())
            ++right;
        return Pixels::inkBounds(image, QRect(all.left(), all.top(), right - all.left() + 1, all.height()),
                                 qRgb(0, 0, 0));
    };
    const QRect letter = firstLetter(ink);
    const QRect standIn = firstLetter(presentedInk(QStringLiteral("Please Slow Down")));
    QCOMPARE(letter.top(), standIn.top());
    QCOMPARE(letter.bottom(), standIn.bottom());
}

// No-break spaces and line separators typed into the editor reach the
// Presenter window and the file as they were typed.
void TestPresentedMessages::specialCharactersKept()
{
    const QString typed = QStringLiteral("Doors\u00A0open at\u00A09\u2028Coffee\nfirst");
    type(m_panel->TextAreaMessage(), typed);
    m_panel->PushButtonApply()->Push();
    QCOMPARE(m_panel->Message, typed);
    QCOMPARE(WindowPresenter::Instance()->ContainerView1()->Message, typed);

    m_panel->PushButtonSave()->Push();
    const SqlFile::Rows rows =
        SqlFile::run(TestSupport::preferencesFile(),
                     QStringList{QStringLiteral("SELECT value FROM tblPreferences WHERE key='MESSAGE'")});
    QCOMPARE(rows, SqlFile::Rows{QStringList{typed}});
}

QTEST_MAIN(TestPresentedMessages)
#include "tst_presentedmessages.moc"
