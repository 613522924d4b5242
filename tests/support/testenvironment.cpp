// Linked into each test program, not into the shared support library: the
// environment CTest would give a test, for a test program run on its own
// from the build folder. What is set already stays.
#include <QByteArray>
#include <QtGlobal>

namespace {

void setUnlessSet(const char *name, const char *value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, QByteArray(value));
}

// Before main(), where QTEST_MAIN makes the application that reads them.
void setTestEnvironment()
{
    setUnlessSet("QT_QPA_PLATFORM", "offscreen");
    // Only the fonts ./dev installs, whatever else the machine has.
    setUnlessSet("FONTCONFIG_FILE", TAVOLIN_TEST_FONTS_CONF);
    setUnlessSet("TAVOLIN_BINARY", TAVOLIN_TEST_PROGRAM);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(setTestEnvironment)
