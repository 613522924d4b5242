/*
 * Tests the program's start-up by running Startup::_Main through a subclass that swaps the event
 * loop for one pass of pending events and can make the menu bar fail. Each test builds a fresh
 * TestableStartup, calls _Main, then checks what it left behind: the open windows, the shared main
 * menu bar, the version fields, the registered file types, the layout direction and the filtered
 * Qt arguments. init empties the collected messages and resets FileTypes1 before every test, and
 * cleanup closes the windows after it, so each test starts from the same state.
 */
#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/MainMenuBar.h"
#include "app/QtArguments.h"
#include "app/Startup.h"
#include "display/ContainerView.h"
#include "producer/ContainerProducer.h"
#include "support/panelfixture.h"
#include "support/pixels.h"
#include "support/testsupport.h"
#include "toolkit/exceptions.h"
#include "windows/WindowPresenter.h"
#include "windows/WindowProducer.h"

#include <QtTest>

namespace {

// Runs the start-up with the event loop turned only until the late
// start-up has run, and optionally a menu bar that fails to build.
class TestableStartup : public Startup
{
public:
    // When set, mainMenuBar throws instead of building the bar, so a test can see how far _Main
    // gets after that step fails.
    bool failMenuBar = false;
    // Becomes true only when _Main reaches runEventLoop, so it stays false if start-up stops
    // before the loop.
    bool loopRan = false;

protected:
    MenuBar *mainMenuBar() override
    {
        if (failMenuBar)
            throw RuntimeException(QStringLiteral("menu bar failed"));
        // Without a failure the real bar is returned; the first test shows it is the MainMenuBar
        // instance.
        return Startup::mainMenuBar();
    }
    int runEventLoop() override
    {
        loopRan = true;
        // Events already queued are handled once, and then the method returns instead of blocking
        // the test; the 0 returned here is the result the first test expects from _Main.
        QCoreApplication::processEvents();
        return 0;
    }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }
    void init()
    {
        TestSupport::clearMessages();
        FileTypes1::reset();
    }
    void cleanup() { PanelFixture::closeWindows(); }

    void startsWithOneProducerWindowAndOneMenuBar()
    {
        TestableStartup startup;
        // No message may be collected: TestSupport gathers texts such as the exception's in the
        // failure test.
        QCOMPARE(startup._Main(), 0);
        QVERIFY(startup.loopRan);
        QVERIFY(TestSupport::messages().isEmpty());

        // On success the startup's app becomes the current application; the failure test checks
        // the opposite.
        QCOMPARE(Application::current(), startup.app());
        int producers = 0;
        // Every open window is scanned, and exactly one of them must be a WindowProducer, sized
        // 800 by 520.
        for (Window *w : PanelFixture::openWindows<Window>()) {
            if (auto *producer = qobject_cast<WindowProducer *>(w)) {
                ++producers;
                // The application and the window share the one bar.
                QCOMPARE(producer->menuBarItems(), static_cast<MenuBar *>(MainMenuBar::Instance()));
                QCOMPARE(producer->windowTitle(), QStringLiteral("Producer Window"));
                QCOMPARE(producer->Width(), 800);
                QCOMPARE(producer->Height(), 520);
            }
        }
        QCOMPARE(producers, 1);
        QCOMPARE(startup.app()->menuBar(), static_cast<MenuBar *>(MainMenuBar::Instance()));
    }

    // The version set in CMakeLists.txt, the short and long texts with the
    // minor and bug numbers in two digits ("2018.04.08").
    void versionDataFollowsTheWindowsBuild()
    {
        // The expected version has four dot-separated parts. For "2018.4.8.0", text becomes
        // "2018.04.08", and the fourth part only feeds NonReleaseVersion.
        const QStringList parts = QStringLiteral(TAVOLIN_EXPECTED_VERSION).split(QLatin1Char('.'));
        QCOMPARE(parts.size(), 4);
        // rightJustified pads to two characters with leading zeros and does not cut longer
        // numbers, so "4" becomes "04" and "12" stays "12".
        const auto twoDigits = [](const QString &number) { return number.rightJustified(2, QLatin1Char('0')); };
        const QString text =
            parts.at(0) + QLatin1Char('.') + twoDigits(parts.at(1)) + QLatin1Char('.') + twoDigits(parts.at(2));

        TestableStartup startup;
        startup._Main();
        const App *app = startup.app();
        QCOMPARE(app->MajorVersion, parts.at(0).toInt());
        QCOMPARE(app->MinorVersion, parts.at(1).toInt());
        QCOMPARE(app->BugVersion, parts.at(2).toInt());
        QCOMPARE(app->NonReleaseVersion, parts.at(3).toInt());
        QCOMPARE(app->StageCode, TAVOLIN_EXPECTED_STAGE_CODE);
        QCOMPARE(app->ShortVersion, text);
        // The short and long texts are the same three-part string.
        QCOMPARE(app->LongVersion, text);
        QCOMPARE(app->PackageInfo, QStringLiteral(TAVOLIN_EXPECTED_PACKAGE_INFO));
    }

    void registersBothFileTypesOnce()
    {
        TestableStartup startup;
        startup._Main();
        const auto &registered = FileType::registered();
        // Exactly two types are registered, JPEG before PNG.
        QCOMPARE(registered.size(), 2);
        QCOMPARE(registered.at(0), FileTypes1::Jpeg());
        QCOMPARE(registered.at(1), FileTypes1::Png());
        // Registering JPEG a second time adds no duplicate.
        FileTypes1::Jpeg()->Register();
        QCOMPARE(FileType::registered().size(), 2);

        const FileType *jpeg = FileTypes1::Jpeg();
        QCOMPARE(jpeg->Name, QStringLiteral("image/jpeg"));
        QCOMPARE(jpeg->Extensions, QStringLiteral(".jfif;.jpe;.jpeg;.jpg"));
        QCOMPARE(jpeg->MacType, QStringLiteral("JPEG"));
        QCOMPARE(jpeg->MacCreator, QStringLiteral("prvw"));
        QCOMPARE(jpeg->UTI, QStringLiteral("public.jpeg"));
        QVERIFY(jpeg->Imported);
        // JPEG is marked imported and has neither a MIME type nor a conformance list.
        QVERIFY(jpeg->MimeType.isEmpty() && jpeg->ConformsTo.isEmpty());
        const FileType *png = FileTypes1::Png();
        QCOMPARE(png->Name, QStringLiteral("image/png"));
        QCOMPARE(png->Extensions, QStringLiteral(".png"));
        QCOMPARE(png->MacType, QStringLiteral("PNGf"));
        QCOMPARE(png->MacCreator, QStringLiteral("ogle"));
        QCOMPARE(png->UTI, QStringLiteral("public.png"));
        // pAllFileTypes lists the same two types in the same order.
        QCOMPARE(FileTypes1::pAllFileTypes(), (QList<FileType *>{FileTypes1::Jpeg(), FileTypes1::Png()}));
    }

    // What Qt's -reverse does, and a language written right to left: the
    // start-up turns the program left to right again.
    void drawsLeftToRightWhateverQtWasTold_data()
    {
        QTest::addColumn<QLocale>("locale");
        // The English row tests only the reversed direction; the Hebrew and Arabic rows add a
        // right-to-left language.
        QTest::newRow("-reverse") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("-reverse, Hebrew") << QLocale(QLocale::Hebrew, QLocale::Israel);
        QTest::newRow("-reverse, Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt);
    }

    void drawsLeftToRightWhateverQtWasTold()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        // Right-to-left layout is what Qt's -reverse sets, applied before start-up runs.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        TestableStartup startup;
        startup._Main();
        // The default locale goes back to English right after start-up, so later rows and tests
        // are not affected.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        // The countdown's minus sign stands left of its digits: the leftmost
        // ink is a short bar, the rightmost a digit's full height.
        ContainerView *view = WindowPresenter::Instance()->ContainerView1();
        view->DisplayingTime = false;
        view->DisplayingCountdown = true;
        view->CountdownText = QStringLiteral("-0:42");
        view->DisplayingMessage = false;
        view->ColorBackground = QStringLiteral("Black");
        const QImage image = Pixels::grab(*view);
        // Black, the background colour set above, is the colour inkBounds is given to skip.
        const QRect ink = Pixels::inkBounds(image, image.rect(), qRgb(0, 0, 0));
        QVERIFY(ink.height() > 20);
        // Strips three pixels wide at the leftmost and rightmost ink columns: a minus sign on the
        // left gives under a quarter of the full ink height, while a digit on the right gives over
        // half.
        const QRect left = Pixels::inkBounds(image, QRect(ink.left(), 0, 3, image.height()), qRgb(0, 0, 0));
        const QRect right = Pixels::inkBounds(image, QRect(ink.right() - 2, 0, 3, image.height()), qRgb(0, 0, 0));
        QVERIFY2(left.height() < ink.height() / 4, "the minus sign comes first");
        QVERIFY(right.height() > ink.height() / 2);

        // The Preview box has its box left of its caption, where a check box
        // laid out left to right has it.
        CheckBox *box = WindowProducer::Instance()->ContainerProducer1()->CheckBoxPreview();
        const QImage boxImage = Pixels::grab(box);
        // With the window colour as background, the box's drawing must begin within the first four
        // pixels, which holds only when the indicator sits left of the caption.
        const QRect field = Pixels::inkBounds(boxImage, boxImage.rect(), box->palette().color(QPalette::Window).rgb());
        QVERIFY(!field.isEmpty());
        QVERIFY2(field.left() < 4, qPrintable(QStringLiteral("ink starts at %1").arg(field.left())));
        // Start-up put the application's direction back to left to right, although it was set to
        // right to left before.
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    // Qt's options that would change what the windows show never reach Qt;
    // those that choose where they show do, and so does anything else.
    void qtIsGivenOnlyOptionsThatLeaveTheWindowsAsTheyAre_data()
    {
        using Args = QList<QByteArray>;
        QTest::addColumn<Args>("given");
        QTest::addColumn<Args>("kept");
        // Each row gives an argv and the argv expected to survive. A removed option takes its
        // following value with it, in both the single- and double-dash spellings.
        QTest::newRow("-qwindowtitle") << Args{"tavolin", "-qwindowtitle", "Hacked"} << Args{"tavolin"};
        QTest::newRow("--qwindowtitle") << Args{"tavolin", "--qwindowtitle", "Hacked"} << Args{"tavolin"};
        QTest::newRow("-title") << Args{"tavolin", "-title", "Hacked"} << Args{"tavolin"};
        QTest::newRow("-qwindowgeometry") << Args{"tavolin", "-qwindowgeometry", "1200x900+0+0"} << Args{"tavolin"};
        QTest::newRow("-geometry") << Args{"tavolin", "-geometry", "1200x900+0+0"} << Args{"tavolin"};
        QTest::newRow("-qwindowicon") << Args{"tavolin", "-qwindowicon", "x.png"} << Args{"tavolin"};
        QTest::newRow("-icon") << Args{"tavolin", "-icon", "x.png"} << Args{"tavolin"};
        QTest::newRow("-style") << Args{"tavolin", "-style", "windows"} << Args{"tavolin"};
        // The option=value form is dropped as a single argument.
        QTest::newRow("-style=") << Args{"tavolin", "-style=windows"} << Args{"tavolin"};
        QTest::newRow("-stylesheet") << Args{"tavolin", "-stylesheet", "red.qss"} << Args{"tavolin"};
        QTest::newRow("--stylesheet=") << Args{"tavolin", "--stylesheet=red.qss"} << Args{"tavolin"};
        QTest::newRow("-reverse") << Args{"tavolin", "-reverse"} << Args{"tavolin"};
        // "-reverse" here is dropped as -qwindowtitle's value even though it looks like an option,
        // while -platform and its value are kept.
        QTest::newRow("a value that looks like an option")
            << Args{"tavolin", "-qwindowtitle", "-reverse", "-platform", "xcb"} << Args{"tavolin", "-platform", "xcb"};
        // A trailing option with no value is removed on its own.
        QTest::newRow("an option with its value missing") << Args{"tavolin", "-style"} << Args{"tavolin"};
        QTest::newRow("-platform and -display") << Args{"tavolin", "-platform", "xcb", "-display", ":5"}
                                                << Args{"tavolin", "-platform", "xcb", "-display", ":5"};
        QTest::newRow("all at once") << Args{"tavolin", "-reverse", "-platform", "xcb",          "-qwindowgeometry",
                                             "1x1",     "--unused", "x",         "-style=fusion"}
                                     << Args{"tavolin", "-platform", "xcb", "--unused", "x"};
        // The first argument is the program's name and is never filtered, even when it matches an
        // option.
        QTest::newRow("the program's own name") << Args{"-reverse"} << Args{"-reverse"};
    }

    void qtIsGivenOnlyOptionsThatLeaveTheWindowsAsTheyAre()
    {
        QFETCH(QList<QByteArray>, given);
        QFETCH(QList<QByteArray>, kept);
        QCOMPARE(QtArguments::kept(given), kept);

        // What QApplication is handed: the count and the values, ended by a
        // null, as the C runtime hands them.
        std::vector<QByteArray> storage(given.begin(), given.end());
        std::vector<char *> argv;
        for (QByteArray &argument : storage)
            argv.push_back(argument.data());
        QtArguments arguments(int(argv.size()), argv.data());
        QCOMPARE(arguments.count(), int(kept.size()));
        for (int i = 0; i < arguments.count(); ++i)
            QCOMPARE(QByteArray(arguments.values()[i]), kept.at(i));
        // The kept values are followed by a null entry, as a C argv is.
        QCOMPARE(arguments.values()[arguments.count()], nullptr);
    }

    void aFailingMenuBarEndsStartUpBeforeTheLoop()
    {
        TestableStartup startup;
        startup.failMenuBar = true;
        // Here _Main's result is not checked; only its side effects are.
        startup._Main();
        QVERIFY(!startup.loopRan);
        // The exception's text is the one and only collected message.
        QCOMPARE(TestSupport::messages(), QStringList{QStringLiteral("menu bar failed")});
        // The application object was neither given a bar nor registered,
        // and no window opened.
        QVERIFY(Application::current() != startup.app());
        // The app object exists but was never given the bar.
        QVERIFY(!startup.app()->menuBar());
        QVERIFY(PanelFixture::openWindows<Window>().isEmpty());
        // The file types came before it.
        QCOMPARE(FileType::registered().size(), 2);
    }
};

// QTEST_MAIN creates the application and runs the slots: initTestCase once, then init and cleanup
// around each test.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
