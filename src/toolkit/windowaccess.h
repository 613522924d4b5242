#pragma once

#include <QApplication>
#include <QWidget>

// The open window of a class, or a new one built from its design values.
// A new window opens (its controls, then itself) and shows when its design
// makes it visible. Closed windows don't count.
template <class W>
W *implicitInstance()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (W *w = qobject_cast<W *>(top); w && !w->isClosed())
            return w;
    }
    W *w = new W();
    w->show();
    w->runOpen();
    return w;
}
