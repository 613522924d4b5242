#pragma once

#include <QObject>

// The set-up the tests of the Producer window and its panel share. Each case
// starts as a first run at 2026-12-12 10:00:00, with no settings store and no
// message given, and ends with every window closed and let go, the store
// removed, every database connection given back, and every message read
// (TestSupport::takeMessages()).
//
// Qt Test finds these slots through the meta-object, inherited ones
// included; a class that needs more declares its own slot of the same name
// and calls this one from it.
class ProducerTestCase : public QObject
{
    Q_OBJECT
protected slots:
    void initTestCase();
    void init();
    void cleanup();
};
