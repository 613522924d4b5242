// The program's settings file is an interface between its versions: a later
// run must find it where an earlier one left it.
#include "settings/ApplicationIdentifier.h"
#include "settings/classPreferences.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

class TestApplicationIdentifier : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::init(); }

    void storeKeepsItsFileWhereEarlierVersionsDid()
    {
        const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                   .filePath(QStringLiteral("com.orrinvale.tavolin"));
        const QString file = folder + QStringLiteral("/com.orrinvale.tavolin.preferences");
        {
            classPreferences store(applicationIdentifier());
            QCOMPARE(store.fileName(), file);
        }
        QVERIFY(QFileInfo(file).isFile());
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(TestSupport::messages().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestApplicationIdentifier)
#include "tst_applicationidentifier.moc"
