#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// What the benchmarks share: their clocks, the median, and the one line per
// figure that ./dev bench gathers into its table.
namespace BenchSupport {

// CPU time of the whole process, every thread, in milliseconds.
double processCpuMs();
// A monotonic wall clock in milliseconds.
double wallMs();

double median(std::vector<double> samples);

struct Figure
{
    QString name;
    QString unit;
    double median = 0;
    // The yardstick's median in the same unit; the target then bounds the
    // ratio median / reference instead of the median itself.
    double reference = 0;
    bool hasReference = false;
    double target = 0;
};

// Prints the figure's line on standard output; true when it meets its
// target.
bool report(const Figure &figure);

// Makes the process, and the programs it starts, see the tests' fonts
// (tests/fonts.conf) and no others, whatever the machine has: which font a
// text gets, and so what drawing it costs, is then the same everywhere.
// Before the application is made.
void useTestFonts();

// Says what went wrong on standard error; the exit code of a benchmark
// that could not measure.
int cannotMeasure(const QString &why);

// Notes which widgets Qt really paints, for the events it filters.
class PaintWitness : public QObject
{
public:
    QSet<QObject *> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace BenchSupport
