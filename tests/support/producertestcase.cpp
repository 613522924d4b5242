/*
 * Carries out the per-case set-up and clean-up that the Producer tests share: before each case it
 * sets the clock, clears messages and removes the store; after it, it checks that nothing was left
 * behind.
 */
#include "support/producertestcase.h"

#include "support/panelfixture.h"
#include "support/testsupport.h"

#include <QSqlDatabase>
#include <QTest>

void ProducerTestCase::initTestCase()
{
    TestSupport::init();
}

void ProducerTestCase::init()
{
    TestSupport::setNow(2026, 12, 12, 10, 0, 0);
    TestSupport::clearMessages();
    TestSupport::removeStore();
}

void ProducerTestCase::cleanup()
{
    PanelFixture::closeWindows();
    TestSupport::removeStore();
    // A text still here was never taken by the case; the failure prints every such text, one per
    // line.
    QVERIFY2(TestSupport::messages().isEmpty(), qPrintable(TestSupport::messages().join('\n')));
    // Every store has given back its connection.
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
}
