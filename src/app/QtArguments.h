#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

// The process arguments as Qt is given them. The program reads none, and
// Qt's own options that would change what the windows show (their title,
// place and size, icon, style, style sheet, direction) are left out, so
// that the program looks the same however it is started. Those that choose
// where it shows, such as -platform and -display, stay.
class QtArguments
{
public:
    QtArguments(int argc, char **argv);
    QtArguments(const QtArguments &) = delete;
    QtArguments &operator=(const QtArguments &) = delete;

    // For QApplication, which keeps both and may take its options out.
    int &count() { return m_count; }
    char **values() { return m_values.data(); }

    // The arguments kept, the program's name first.
    static QList<QByteArray> kept(const QList<QByteArray> &arguments);

private:
    QList<QByteArray> m_kept;
    std::vector<char *> m_values;
    int m_count = 0;
};
