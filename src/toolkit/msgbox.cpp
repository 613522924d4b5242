/*
 * Sends each message text to the test sink when one is installed, otherwise shows a blocking box
 * over the active window.
 */
#include "toolkit/msgbox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MsgBoxSink &sink()
{
    // Built on first use.
    static MsgBoxSink s;
    return s;
}
} // namespace

void setMsgBoxSink(MsgBoxSink s)
{
    sink() = std::move(s);
}

void MsgBox(const QString &text)
{
    if (sink()) {
        sink()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
