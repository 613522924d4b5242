#include "app/QtArguments.h"

#include <algorithm>
#include <iterator>

namespace {

// Options that take the next argument as their value. On X, Qt also takes
// -title, -geometry and -icon for the first three.
const char *const withValue[] = {"-qwindowtitle", "-title", "-qwindowgeometry", "-geometry",
                                 "-qwindowicon",  "-icon",  "-style",           "-stylesheet"};
// Options that take no value, or one joined with "=".
const char *const alone[] = {"-reverse"};
const char *const joined[] = {"-style=", "-stylesheet="};

template <size_t N>
bool isOneOf(const QByteArray &option, const char *const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names), [&](const char *name) { return option == name; });
}

template <size_t N>
bool startsWithOneOf(const QByteArray &option, const char *const (&prefixes)[N])
{
    return std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](const char *prefix) { return option.startsWith(prefix); });
}

} // namespace

QtArguments::QtArguments(int argc, char **argv)
{
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    m_kept = kept(arguments);
    for (QByteArray &argument : m_kept)
        m_values.push_back(argument.data());
    m_count = int(m_values.size());
    m_values.push_back(nullptr);
}

QList<QByteArray> QtArguments::kept(const QList<QByteArray> &arguments)
{
    QList<QByteArray> result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments.at(i);
        // Qt reads "--option" as "-option".
        const QByteArray option = argument.startsWith("--") ? argument.mid(1) : argument;
        if (i > 0 && isOneOf(option, withValue)) {
            ++i;
            continue;
        }
        if (i > 0 && (isOneOf(option, alone) || startsWithOneOf(option, joined)))
            continue;
        result.append(argument);
    }
    return result;
}
