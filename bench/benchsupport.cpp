/*
 * Shared benchmark helpers: millisecond clocks read through clock_gettime, a median that partially
 * sorts its own copy of the samples, and report, which prints one tab-separated line per figure
 * and returns whether it met its target. PaintWitness collects every object it sees a paint event
 * for.
 */
#include "benchsupport.h"

#include <QEvent>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace BenchSupport {

namespace {

double msOf(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500,000,000 ns give 2500.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QString amount(double value, const QString &unit)
{
    // Two decimals below 10, one above: 3.456 prints "3.46 ms", 12.34 prints "12.3 ms".
    return QString::number(value, 'f', value < 10 ? 2 : 1) + QLatin1Char(' ') + unit;
}

} // namespace

double processCpuMs()
{
    return msOf(CLOCK_PROCESS_CPUTIME_ID);
}

double wallMs()
{
    return msOf(CLOCK_MONOTONIC);
}

double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    const auto middle = samples.begin() + samples.size() / 2;
    std::nth_element(samples.begin(), middle, samples.end());
    if (samples.size() % 2 == 1)
        return *middle;
    // After nth_element, everything before middle is no larger, so its maximum is the lower middle
    // value: {4,1,3,2} gives 3 and 2, median 2.5.
    return (*middle + *std::max_element(samples.begin(), middle)) / 2.0;
}

bool report(const Figure &figure)
{
    const double ratio = figure.hasReference ? figure.median / figure.reference : 0;
    // With a reference the target bounds the ratio: median 3 and reference 2 give 1.5, which meets
    // 1.5.
    const bool met = figure.hasReference ? ratio <= figure.target : figure.median <= figure.target;
    const QString dash = QStringLiteral("-");
    const QStringList fields{
        QStringLiteral("figure"),
        figure.name,
        amount(figure.median, figure.unit),
        figure.hasReference ? amount(figure.reference, figure.unit) : dash,
        figure.hasReference ? QString::number(ratio, 'f', 2) : dash,
        QStringLiteral("<= ") + (figure.hasReference ? QString::number(figure.target, 'f', 2) + QLatin1Char('x')
                                                     : amount(figure.target, figure.unit)),
        met ? QStringLiteral("PASS") : QStringLiteral("MISS"),
    };
    std::printf("%s\n", qPrintable(fields.join(QLatin1Char('\t'))));
    std::fflush(stdout);
    return met;
}

void useTestFonts()
{
    qputenv("FONTCONFIG_FILE", TAVOLIN_TEST_FONTS_CONF);
}

int cannotMeasure(const QString &why)
{
    std::fprintf(stderr, "cannot measure: %s\n", qPrintable(why));
    // Exit code 2, apart from the 0 and 1 of a met or missed target.
    return 2;
}

bool PaintWitness::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        painted.insert(watched);
    // Returning false lets the paint reach the widget as usual.
    return false;
}

} // namespace BenchSupport
