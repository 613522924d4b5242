#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Looking at a preferences file from outside, as another program would.
namespace SqlFile {

using Rows = QList<QStringList>;
// A statement and the values bound to its placeholders.
using Statement = QPair<QString, QVariantList>;

// Runs the statements on the file through a connection of the test's own;
// gives the rows of the last one. A failing statement comes back as a row
// that names it, so comparisons show it. Opening makes the file if it is
// missing: only for fixtures, or once the file exists.
Rows run(const QString &path, const QList<Statement> &statements);
Rows run(const QString &path, const QStringList &statements);

// Removes a file or a folder with all it holds.
void remove(const QString &path);

// Makes a file, or a folder, refuse writes: read-only permission bits, and
// where they don't bind (root ignores them) the immutable flag as well.
// False when it still takes writes.
bool makeUnwritable(const QString &path);
// Gives back write access to every path makeUnwritable was given.
void makeWritableAgain();

} // namespace SqlFile
