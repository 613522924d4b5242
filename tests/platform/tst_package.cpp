// The Linux install rule and the Debian package CPack makes of this build:
// the files they hold, the package's fields, the desktop entry and the
// AppStream metadata as their validators and the running program see them,
// and the packaged program, run on X11 and on Wayland, loading nothing from
// a package that its Depends don't bring.
#include "settings/ApplicationIdentifier.h"
#include "support/testsupport.h"
#include "support/virtualdisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString presenterTitle = QStringLiteral("Presenter Window");
const QString producerTitle = QStringLiteral("Producer Window");
// The entry's file name is the application identifier followed by ".desktop", and the checks
// compare the metadata's launchable and the Wayland app id against it.
const QString entryName = applicationIdentifier() + QStringLiteral(".desktop");
// Relative to an install prefix, or to /usr inside the package, so the same path serves the
// install test and the extracted tree.
const QString entryPath = QStringLiteral("share/applications/") + entryName;
const QString metainfoPath =
    QStringLiteral("share/metainfo/") + applicationIdentifier() + QStringLiteral(".metainfo.xml");
// Long enough for CPack on a busy machine; a tool that takes longer has hung.
constexpr int toolMsecs = 240000;
// The longest wait for weston's socket, for both windows to show, and for the Wayland requests to
// reach the log.
constexpr int windowMsecs = 30000;

// What a finished tool left behind; code stays -1 when it never finished or crashed, so a check on
// code == 0 fails in both cases.
struct Result
{
    int code = -1;
    QString out;
    QString err;
};

// Waits up to toolMsecs. A program that cannot start also makes waitForFinished return false, so
// it takes the same path and its reason lands in err.
Result run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Result result;
    if (!p.waitForFinished(toolMsecs)) {
        p.kill();
        p.waitForFinished();
        result.err = QStringLiteral("%1 did not finish: %2").arg(program, p.errorString());
        return result;
    }
    // A crash counts as -1 rather than as whatever exit code QProcess holds for it.
    result.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    result.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(p.readAllStandardError());
    return result;
}

// Puts a tool's code, output and error output into one failure message, for example "exit code 1"
// followed by both streams.
QString said(const Result &result)
{
    return QStringLiteral("exit code %1\n%2%3").arg(result.code).arg(result.out, result.err);
}

// Every regular file under the folder, by its path relative to it.
QSet<QString> filesUnder(const QString &folder)
{
    QSet<QString> files;
    // Hidden and system files are listed too, so a stray dotfile in an install makes the exact set
    // comparison fail.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// The keys of a desktop entry's main group.
QHash<QString, QString> desktopEntry(const QString &path)
{
    // An unreadable file gives an empty hash, which callers check for or see as missing keys.
    QFile file(path);
    QHash<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // A group header switches reading on only for [Desktop Entry], so keys from any later
        // group, such as an action, are never mixed in.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1).trimmed());
    }
    return keys;
}

// The parts of the AppStream metadata the checks compare, with lists in document order.
struct Metainfo
{
    QString id;
    QStringList launchables;
    QStringList binaries;
    QStringList releases;
};

// An unreadable file gives an empty Metainfo, whose values then fail the comparisons.
Metainfo metainfo(const QString &path)
{
    QFile file(path);
    Metainfo info;
    if (!file.open(QIODevice::ReadOnly))
        return info;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Only start tags matter. readElementText moves the reader to the matching end tag, so the
        // loop resumes after the element.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("release")) {
            info.releases << xml.attributes().value(QLatin1String("version")).toString();
        } else if (name == QLatin1String("id") && info.id.isEmpty()) {
            info.id = xml.readElementText();
        } else if (name == QLatin1String("launchable") &&
                   xml.attributes().value(QLatin1String("type")) == QLatin1String("desktop-id")) {
            info.launchables << xml.readElementText();
        } else if (name == QLatin1String("binary")) {
            info.binaries << xml.readElementText();
        }
    }
    return info;
}

// A package's control fields; a field's further lines join its first.
QHash<QString, QString> controlFields(const QString &text)
{
    QHash<QString, QString> fields;
    QString last;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A continuation line before any field has been seen is ignored.
        if (line.startsWith(QLatin1Char(' ')) && !last.isEmpty()) {
            fields[last] += QLatin1Char('\n') + line.trimmed();
        } else if (line.contains(QLatin1Char(':'))) {
            // Split at the first colon: "Depends: libfoo (>= 1:2.0)" gives "Depends" and "libfoo
            // (>= 1:2.0)".
            last = line.section(QLatin1Char(':'), 0, 0);
            fields.insert(last, line.section(QLatin1Char(':'), 1).trimmed());
        }
    }
    return fields;
}

// The groups of a Depends field, each its alternatives' package names,
// without versions or architecture qualifiers.
QList<QStringList> dependencyGroups(const QString &field)
{
    QList<QStringList> groups;
    // Takes only the leading name of an alternative, so "libbar:any (>= 2)" gives "libbar" and
    // drops both the qualifier and the version.
    static const QRegularExpression name(QStringLiteral("^\\s*([a-z0-9][a-z0-9.+-]*)"));
    for (const QString &group : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList names;
        for (const QString &alternative : group.split(QLatin1Char('|'))) {
            const auto match = name.match(alternative);
            if (match.hasMatch())
                names << match.captured(1);
        }
        // A group with no name is dropped, for example the lone space in front of ", " when an
        // empty Pre-Depends is joined to Depends.
        if (!names.isEmpty())
            groups << names;
    }
    return groups;
}

// The installed packages, each with what it provides and what it depends
// on, pre-dependencies included.
struct Installed
{
    // Each package's dependency groups, merged across every line with that package name.
    QHash<QString, QList<QStringList>> depends;
    // Each provided name maps to the installed packages providing it.
    QHash<QString, QStringList> providers;
};

Installed installedPackages(QString *error)
{
    // One line per package: its status letters, name, Provides, and both dependency fields joined
    // with ", ".
    const Result r = run(QStringLiteral("dpkg-query"),
                         {QStringLiteral("-W"), QStringLiteral("-f=${db:Status-Abbrev}\\t${Package}\\t${Provides}\\t"
                                                               "${Pre-Depends}, ${Depends}\\n")});
    Installed installed;
    // The caller learns of the failure through error; the returned Installed is empty.
    if (r.code != 0) {
        *error = said(r);
        return installed;
    }
    for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(QLatin1Char('\t'));
        // Only packages whose status begins "ii", wanted and installed, count. Removed packages
        // with leftover configuration and malformed lines are skipped.
        if (columns.size() != 4 || !columns[0].startsWith(QLatin1String("ii")))
            continue;
        installed.depends[columns[1]] += dependencyGroups(columns[3]);
        // Provides parses like Depends; each group's single name is the virtual package.
        for (const QStringList &provided : dependencyGroups(columns[2]))
            installed.providers[provided.first()] << columns[1];
    }
    return installed;
}

// The installed packages that the Depends reach, directly or through the
// Depends of the packages they reach. Of the alternatives in a group only
// the first counts, since that is the one apt installs where none of them
// is there; a virtual package leads to every installed package providing
// it. Versions don't count: apt sees to them.
QSet<QString> reached(const QList<QStringList> &depends, const Installed &installed)
{
    QSet<QString> seen;
    QList<QStringList> todo = depends;
    while (!todo.isEmpty()) {
        // Only the first alternative is followed. With "libfoo1 | libbar1", libbar1 is never
        // reached, even when it is installed.
        const QString name = todo.takeLast().first();
        // A name that is neither installed nor provided adds nothing, and its branch ends there.
        QStringList packages = installed.providers.value(name);
        if (installed.depends.contains(name))
            packages << name;
        for (const QString &package : packages) {
            // Each package is expanded once. That ends the loop even when dependencies form a
            // cycle.
            if (seen.contains(package))
                continue;
            seen << package;
            todo += installed.depends.value(package);
        }
    }
    return seen;
}

// The files a process maps, each once.
QStringList mappedFiles(qint64 pid)
{
    // Each line of /proc/<pid>/maps ends in the mapped path, if any. Once the process has gone the
    // file cannot be opened and the list is empty.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    for (const QString &line : QString::fromLocal8Bit(maps.readAll()).split(QLatin1Char('\n'))) {
        // The path is the first '/' that follows a space; the address, offset and device columns
        // hold none. Anonymous mappings such as [heap] are skipped.
        const int slash = line.indexOf(QLatin1Char('/'));
        if (slash > 0 && line.at(slash - 1) == QLatin1Char(' ') && !files.contains(line.mid(slash)))
            files << line.mid(slash);
    }
    return files;
}

// Qt's libraries and plugins, and SQLite, among the files.
QStringList qtAndSqlite(const QStringList &files)
{
    // The trailing slash keeps a sibling folder whose name merely begins with the plugin folder's
    // name from matching.
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1Char('/');
    QStringList chosen;
    for (const QString &file : files) {
        // Qt libraries and SQLite are matched by file name wherever they lie; plugins are matched
        // by folder.
        const QString name = QFileInfo(file).fileName();
        if (name.startsWith(QLatin1String("libQt6")) || name.startsWith(QLatin1String("libsqlite3.so")) ||
            file.startsWith(plugins))
            chosen << file;
    }
    return chosen;
}

// The package each file belongs to; a file of none maps to nothing.
QHash<QString, QString> owners(const QStringList &files, QString *error)
{
    QHash<QString, QString> owner;
    // With no files there is nothing to ask dpkg-query about.
    if (files.isEmpty())
        return owner;
    // dpkg -S answers for the files it knows and fails for the rest.
    const Result r = run(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("-S")} + files);
    // Matches "pkg: /path", "pkg:arch: /path" and "pkg1, pkg2: /path", keeping the first package
    // without its architecture. MultilineOption makes ^ and $ work per line.
    static const QRegularExpression line(QStringLiteral("^([^\\s:]+)(?::[^\\s:]+)?(?:, [^:]+)?: (/.*)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(r.out); it.hasNext();) {
        const auto match = it.next();
        owner.insert(match.captured(2), match.captured(1));
    }
    // The exit code is ignored, since unknown files alone make it fail. Only an answer that names
    // no owner at all counts as an error.
    if (owner.isEmpty())
        *error = said(r);
    return owner;
}

// A Wayland compositor without a screen, whose socket lies in a runtime
// folder of its own.
class HeadlessWayland
{
public:
    // The socket name, looked up under XDG_RUNTIME_DIR by weston and by the client.
    static constexpr const char *socket = "tavolin-test";

    // Ending the compositor here lets cleanup stop it just by resetting the pointer.
    ~HeadlessWayland() { stop(); }

    // Returns an empty string once weston runs and its socket exists; otherwise it returns the
    // reason.
    QString start()
    {
        if (!m_runtime.isValid())
            return QStringLiteral("no runtime folder");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A runtime folder of its own, so the socket cannot collide with the socket of a
        // compositor already running for the user.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        // The compositor inherits no display of the caller's.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_weston.setProcessEnvironment(env);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        // The log sits in the runtime folder and is removed with it.
        m_weston.setStandardOutputFile(QDir(m_runtime.path()).filePath(QStringLiteral("weston.log")));
        VirtualDisplay::endsWithTheTest(m_weston);
        // The kiosk shell starts no client of its own.
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--shell=kiosk-shell.so"),
                        QStringLiteral("--socket=%1").arg(QLatin1String(socket)), QStringLiteral("--no-config"),
                        QStringLiteral("--idle-time=0")});
        if (!m_weston.waitForStarted(15000))
            return QStringLiteral("weston did not start");
        // The wait also ends when weston exits, so running is checked again. A weston that dies
        // before making its socket is reported as having made none.
        if (!QTest::qWaitFor([this] { return QFileInfo::exists(socketPath()) || !running(); }, windowMsecs) ||
            !running())
            return QStringLiteral("weston made no socket");
        return QString();
    }

    bool running() const { return m_weston.state() == QProcess::Running; }
    QString runtime() const { return m_runtime.path(); }
    // The path whose existence shows weston is ready for clients.
    QString socketPath() const { return QDir(m_runtime.path()).filePath(QLatin1String(socket)); }

    // Asks weston to quit, then kills it after 5 s. It does nothing when weston is not running, so
    // calling it twice is harmless.
    void stop()
    {
        if (m_weston.state() == QProcess::NotRunning)
            return;
        m_weston.terminate();
        if (!m_weston.waitForFinished(5000))
            m_weston.kill();
        m_weston.waitForFinished(5000);
    }

private:
    // Declared before m_weston, so the runtime folder is destroyed after the process object.
    QTemporaryDir m_runtime;
    QProcess m_weston;
};

} // namespace

// The package is built and extracted once in initTestCase; every test reads that one build.
class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each test function and each data row, so every row starts a fresh program and
    // display.
    void cleanup();
    void installsThreeFiles();
    void packageFilesAndFields();
    void entryAndMetadataNameTheProgram();
    void windowsNameTheEntry_data() { platforms(); }
    void windowsNameTheEntry();
    void dependsReachWhatARunMaps_data() { platforms(); }
    void dependsReachWhatARunMaps();

private:
    static void platforms();
    // Runs the packaged program on the platform's display until both its
    // windows show and it has opened its preferences file. Empty when it
    // does, otherwise what went wrong.
    QString startPackaged(const QString &platform);
    QString errorOutput() const;

    // Holds the CPack output, the extracted tree, the control files and the program's error log.
    QTemporaryDir m_work;
    QString m_deb;
    // The package's data extracted without installing it; the program lies under usr/bin.
    QString m_root;
    // The program's XDG_DATA_HOME, a throwaway folder shared by both platform rows.
    QTemporaryDir m_dataHome;
    VirtualDisplay m_display;
    // Exists only while a Wayland row runs.
    std::unique_ptr<HeadlessWayland> m_wayland;
    QProcess m_program;
};

void TestPackage::initTestCase()
{
    TestSupport::init();
#if !defined(Q_OS_LINUX)
    // A skip in initTestCase skips every test of the class.
    QSKIP("The install rule and the Debian package are Linux's alone");
#endif
    QStringList lacking;
    for (const QString &tool :
         {QStringLiteral("dpkg-deb"), QStringLiteral("dpkg-query"), QStringLiteral("dpkg-shlibdeps"),
          QStringLiteral("file"), QStringLiteral("readelf"), QStringLiteral("desktop-file-validate"),
          QStringLiteral("appstreamcli"), QStringLiteral("weston"), QStringLiteral("xprop")}) {
        // Every tool is gathered first, so one failure names all that are missing.
        if (QStandardPaths::findExecutable(tool).isEmpty())
            lacking << tool;
    }
    const QString missing = VirtualDisplay::missing(false);
    if (!missing.isEmpty())
        lacking << missing;
    QVERIFY2(lacking.isEmpty(),
             qPrintable(QStringLiteral("./dev installs these, missing here: ") + lacking.join(QStringLiteral(", "))));
    QVERIFY(m_work.isValid());
    QVERIFY(m_dataHome.isValid());

    // The package of this build, as ./dev package makes it of an optimised one.
    const QString out = m_work.filePath(QStringLiteral("out"));
    // Runs CPack on this build's configuration; TAVOLIN_CPACK and TAVOLIN_BUILD_DIR are set when
    // the test is compiled.
    const Result made = run(QStringLiteral(TAVOLIN_CPACK),
                            {QStringLiteral("--config"), QStringLiteral(TAVOLIN_BUILD_DIR "/CPackConfig.cmake"),
                             QStringLiteral("-B"), out});
    QVERIFY2(made.code == 0, qPrintable(said(made)));
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // Exactly one package is expected; a second .deb would leave it unclear which one to check.
    QCOMPARE(debs.size(), 1);
    m_deb = QDir(out).filePath(debs.first());
    m_root = m_work.filePath(QStringLiteral("root"));
    // dpkg-deb -x unpacks the data into m_root without installing it.
    const Result extracted = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root});
    QVERIFY2(extracted.code == 0, qPrintable(said(extracted)));
}

void TestPackage::cleanup()
{
    // The program is ended first, while its display or compositor still exists.
    if (m_program.state() != QProcess::NotRunning) {
        m_program.terminate();
        if (!m_program.waitForFinished(10000))
            m_program.kill();
        m_program.waitForFinished(5000);
    }
    m_display.stop();
    // Destroying the compositor stops weston through its destructor.
    m_wayland.reset();
}

void TestPackage::platforms()
{
    // The column holds Qt platform plugin names, which startPackaged and the plugin paths switch
    // on.
    QTest::addColumn<QString>("platform");
    QTest::newRow("X11") << QStringLiteral("xcb");
    QTest::newRow("Wayland") << QStringLiteral("wayland");
}

void TestPackage::installsThreeFiles()
{
    // A fresh prefix, so the set comparison sees the install rule's files and nothing else.
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const Result installed =
        run(QStringLiteral(TAVOLIN_CMAKE), {QStringLiteral("--install"), QStringLiteral(TAVOLIN_BUILD_DIR),
                                            QStringLiteral("--prefix"), prefix.path()});
    QVERIFY2(installed.code == 0, qPrintable(said(installed)));
    const QSet<QString> expected{QStringLiteral("bin/tavolin"), entryPath, metainfoPath};
    // Exactly the program, the entry and the metadata; any extra or missing file fails.
    QCOMPARE(filesUnder(prefix.path()), expected);

    const Result entry = run(QStringLiteral("desktop-file-validate"), {prefix.filePath(entryPath)});
    // Not even a hint: one without a main category, say, would put the
    // entry among the menu's leftovers.
    QVERIFY2(entry.code == 0 && (entry.out + entry.err).trimmed().isEmpty(), qPrintable(said(entry)));
    const Result metadata =
        run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                             QStringLiteral("--pedantic"), prefix.filePath(metainfoPath)});
    // --pedantic makes even minor AppStream issues fail the check.
    QVERIFY2(metadata.code == 0, qPrintable(said(metadata)));
    // The tree as installed: the metadata's launchable is the entry there.
    const Result tree = run(QStringLiteral("appstreamcli"),
                            {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), prefix.path()});
    QVERIFY2(tree.code == 0, qPrintable(said(tree)));
}

void TestPackage::packageFilesAndFields()
{
    const Result architecture = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    QCOMPARE(architecture.code, 0);
    const QString arch = architecture.out.trimmed();
    // The file name follows Debian's name_version_architecture form, with the architecture dpkg
    // reports for this machine.
    QCOMPARE(QFileInfo(m_deb).fileName(), QStringLiteral("tavolin_%1_%2.deb").arg(TAVOLIN_EXPECTED_VERSION, arch));

    // Without field names, dpkg-deb -f prints every control field.
    const Result info = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb});
    QVERIFY2(info.code == 0, qPrintable(said(info)));
    const QHash<QString, QString> fields = controlFields(info.out);
    QCOMPARE(fields.value(QStringLiteral("Package")), QStringLiteral("tavolin"));
    QCOMPARE(fields.value(QStringLiteral("Version")), QStringLiteral(TAVOLIN_EXPECTED_VERSION));
    QCOMPARE(fields.value(QStringLiteral("Architecture")), arch);
    QVERIFY(!fields.value(QStringLiteral("Maintainer")).isEmpty());
    // A synopsis, then a longer description.
    QVERIFY2(fields.value(QStringLiteral("Description")).count(QLatin1Char('\n')) >= 1,
             qPrintable(fields.value(QStringLiteral("Description"))));

    // The three files under /usr, root's, the program alone executable.
    const Result listed = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
    QVERIFY2(listed.code == 0, qPrintable(said(listed)));
    QHash<QString, QString> files;
    // Each line of dpkg-deb -c reads: mode, owner/group, size, date, time, path. A path containing
    // a space or a link target would add columns and fail the size check.
    for (const QString &line : listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(columns.size() == 6, qPrintable(line));
        QCOMPARE(columns[1], QStringLiteral("root/root"));
        QVERIFY2(columns[5].startsWith(QLatin1String("./usr/")), qPrintable(line));
        // Directories are left out. mid(6) strips "./usr/", so "./usr/bin/tavolin" becomes
        // "bin/tavolin".
        if (!columns[0].startsWith(QLatin1Char('d')))
            files.insert(columns[5].mid(6), columns[0]);
    }
    const QHash<QString, QString> expected{{QStringLiteral("bin/tavolin"), QStringLiteral("-rwxr-xr-x")},
                                           {entryPath, QStringLiteral("-rw-r--r--")},
                                           {metainfoPath, QStringLiteral("-rw-r--r--")}};
    QCOMPARE(files, expected);

    // No maintainer script: installing and removing touch nothing but the
    // package's own files, a user's preferences least of all.
    const QString control = m_work.filePath(QStringLiteral("control"));
    // dpkg-deb -e extracts the control archive, where any maintainer script would appear as a
    // file.
    const Result controlExtracted = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), m_deb, control});
    QVERIFY2(controlExtracted.code == 0, qPrintable(said(controlExtracted)));
    QCOMPARE(filesUnder(control), (QSet<QString>{QStringLiteral("control"), QStringLiteral("md5sums")}));

    // The program looks for libraries in the system's folders alone.
    const Result dynamic =
        run(QStringLiteral("readelf"), {QStringLiteral("-d"), m_root + QStringLiteral("/usr/bin/tavolin")});
    QCOMPARE(dynamic.code, 0);
    QVERIFY2(!dynamic.out.contains(QLatin1String("RPATH")) && !dynamic.out.contains(QLatin1String("RUNPATH")),
             qPrintable(dynamic.out));
}

void TestPackage::entryAndMetadataNameTheProgram()
{
    const QString usr = m_root + QStringLiteral("/usr/");
    // Read from the package's tree rather than from the install, so this checks what CPack
    // shipped.
    const QHash<QString, QString> entry = desktopEntry(usr + entryPath);
    QVERIFY2(!entry.isEmpty(), qPrintable(usr + entryPath));
    // The program by its name alone, found on PATH.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("tavolin"));

    const Metainfo info = metainfo(usr + metainfoPath);
    QCOMPARE(info.id, applicationIdentifier());
    // Exactly one launchable, and it names the packaged entry.
    QCOMPARE(info.launchables, QStringList{entryName});
    QCOMPARE(info.binaries, QStringList{QStringLiteral("tavolin")});
    // Exactly one release, the version this build is expected to have.
    QCOMPARE(info.releases, QStringList{QStringLiteral(TAVOLIN_EXPECTED_VERSION)});
}

QString TestPackage::startPackaged(const QString &platform)
{
    // Starts empty for X11, where the display supplies the whole environment. Wayland starts from
    // the system's.
    QProcessEnvironment env;
    if (platform == QLatin1String("xcb")) {
        // No window manager: what the checks read, the files mapped and
        // WM_CLASS, is the program's own.
        const QString failed = m_display.start(QSize(1600, 1000), false);
        if (!failed.isEmpty())
            return failed;
        env = m_display.environment();
    } else {
        // A new compositor for each Wayland row; cleanup removes it afterwards.
        m_wayland = std::make_unique<HeadlessWayland>();
        const QString failed = m_wayland->start();
        if (!failed.isEmpty())
            return failed;
        env = QProcessEnvironment::systemEnvironment();
        // DISPLAY goes, so the run cannot reach an X server.
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(HeadlessWayland::socket));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_wayland->runtime());
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        // A bus address that cannot exist, so the program reaches no session bus.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/session-bus"));
        // The client's side of the protocol, on its error output.
        env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    }
    // Set on both platforms, so the program's data goes into the throwaway folder.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome.path());
    // Qt and its plugins from where an installed program finds them.
    for (const char *name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "LD_LIBRARY_PATH"})
        env.remove(QLatin1String(name));
    m_program.setProcessEnvironment(env);
    // Only error output is kept, in a file errorOutput reads; on Wayland it also carries the
    // protocol log.
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.setStandardErrorFile(m_work.filePath(QStringLiteral("program.err")));
    VirtualDisplay::endsWithTheTest(m_program);
    // Run straight from the extracted tree, with no arguments.
    m_program.start(m_root + QStringLiteral("/usr/bin/tavolin"), {});
    if (!m_program.waitForStarted(15000))
        return QStringLiteral("the packaged program did not start");

    // On X11, done when the display finds a geometry for both titles. On Wayland, done when the
    // log shows both set_title requests.
    const auto shown = [&] {
        if (platform == QLatin1String("xcb"))
            return !m_display.geometryOf(presenterTitle).isNull() && !m_display.geometryOf(producerTitle).isNull();
        const QString log = errorOutput();
        return log.contains(QStringLiteral("set_title(\"%1\")").arg(presenterTitle)) &&
               log.contains(QStringLiteral("set_title(\"%1\")").arg(producerTitle));
    };
    // Done when the process maps Qt's SQLite driver plugin.
    const auto driverLoaded = [&] {
        const QStringList files = mappedFiles(m_program.processId());
        return std::any_of(files.cbegin(), files.cend(),
                           [](const QString &file) { return file.endsWith(QLatin1String("/libqsqlite.so")); });
    };
    // The wait also ends when the program exits, so a crash is reported at once rather than after
    // windowMsecs.
    if (!QTest::qWaitFor([&] { return m_program.state() != QProcess::Running || (driverLoaded() && shown()); },
                         windowMsecs))
        return QStringLiteral("the windows did not show, or the SQLite driver was not loaded");
    if (m_program.state() != QProcess::Running)
        return QStringLiteral("the packaged program ended:\n") + errorOutput().right(2000);
    return QString();
}

// Reads the whole log on every call; returns an empty string before the file exists.
QString TestPackage::errorOutput() const
{
    QFile log(m_work.filePath(QStringLiteral("program.err")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

void TestPackage::windowsNameTheEntry()
{
    QFETCH(QString, platform);
    const QString failed = startPackaged(platform);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QHash<QString, QString> entry = desktopEntry(m_root + QStringLiteral("/usr/") + entryPath);

    if (platform == QLatin1String("xcb")) {
        // Docks on X11 match a window to the entry by the class in its
        // WM_CLASS.
        static const QRegularExpression wmClass(QStringLiteral("WM_CLASS\\(STRING\\) = \"[^\"]*\", \"([^\"]*)\""));
        for (const QString &title : {presenterTitle, producerTitle}) {
            const auto match = wmClass.match(
                m_display.run(QStringLiteral("xprop"), {QStringLiteral("-name"), title, QStringLiteral("WM_CLASS")}));
            QVERIFY2(match.hasMatch(), qPrintable(title));
            // A missing StartupWMClass key reads as empty, which no class in the expression's
            // output can equal.
            QCOMPARE(match.captured(1), entry.value(QStringLiteral("StartupWMClass")));
        }
        return;
    }
    // Wayland compositors match it by the app id: the entry's name. A
    // window's title and app id are two requests, which the log may show
    // one at a time.
    static const QRegularExpression request(
        QStringLiteral("(xdg_toplevel@\\d+)\\.set_(title|app_id)\\(\"([^\"]*)\"\\)"));
    QHash<QString, QString> titles;
    QHash<QString, QString> appIds;
    // Re-reads the whole log on each try; a later request for the same object replaces the earlier
    // one. Done only once exactly two windows have both a title and an app id.
    const auto read = [&] {
        titles.clear();
        appIds.clear();
        for (auto it = request.globalMatch(errorOutput()); it.hasNext();) {
            const auto match = it.next();
            (match.captured(2) == QLatin1String("title") ? titles : appIds)
                .insert(match.captured(1), match.captured(3));
        }
        return titles.size() == 2 && appIds.size() == 2;
    };
    QTRY_VERIFY_WITH_TIMEOUT(read(), windowMsecs);
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
        QVERIFY2(appIds.contains(it.key()), qPrintable(it.value() + QStringLiteral(" names no app id")));
        // Each titled window's app id plus ".desktop" must equal the entry's file name.
        QCOMPARE(appIds.value(it.key()) + QStringLiteral(".desktop"), entryName);
    }
}

void TestPackage::dependsReachWhatARunMaps()
{
    QFETCH(QString, platform);
    const QString failed = startPackaged(platform);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Only Qt and SQLite files are checked; the rest of what the run maps is left out.
    const QStringList mapped = qtAndSqlite(mappedFiles(m_program.processId()));
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    const QString platformPlugin =
        plugins + (platform == QLatin1String("xcb") ? QStringLiteral("/platforms/libqxcb.so")
                                                    : QStringLiteral("/platforms/libqwayland-generic.so"));
    // What the run must have loaded for the check to tell anything.
    QVERIFY2(mapped.contains(platformPlugin), qPrintable(mapped.join(QLatin1Char('\n'))));
    QVERIFY2(mapped.contains(plugins + QStringLiteral("/sqldrivers/libqsqlite.so")),
             qPrintable(mapped.join(QLatin1Char('\n'))));

    QString error;
    // Each mapped file's owning package, or no entry when dpkg knows no owner.
    const QHash<QString, QString> owner = owners(mapped, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const Installed installed = installedPackages(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // With field names given, dpkg-deb -f prints each field present as "Field: value".
    const Result info = run(QStringLiteral("dpkg-deb"),
                            {QStringLiteral("-f"), m_deb, QStringLiteral("Pre-Depends"), QStringLiteral("Depends")});
    QCOMPARE(info.code, 0);
    const QHash<QString, QString> fields = controlFields(info.out);
    // Pre-Depends and Depends are joined into one list, so a dependency in either field counts.
    const QSet<QString> reach =
        reached(dependencyGroups(fields.value(QStringLiteral("Pre-Depends")) + QStringLiteral(", ") +
                                 fields.value(QStringLiteral("Depends"))),
                installed);
    QStringList unreached;
    // A mapped file fails when no package owns it, for example a Qt built outside the package
    // manager, or when its owner lies outside what the Depends reach.
    for (const QString &file : mapped) {
        if (!owner.contains(file))
            unreached << file + QStringLiteral(" (of no package)");
        else if (!reach.contains(owner.value(file)))
            unreached << file + QStringLiteral(" (of ") + owner.value(file) + QLatin1Char(')');
    }
    QVERIFY2(unreached.isEmpty(),
             qPrintable(QStringLiteral("Depends: %1\ndon't bring:\n%2")
                            .arg(fields.value(QStringLiteral("Depends")), unreached.join(QLatin1Char('\n')))));
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
