#pragma once

#include <QString>
#include <functional>

// Shows a modal message box with one text and returns once it is dismissed.
void MsgBox(const QString &text);

// Tests install a sink that receives the texts instead of a blocking box.
// Passing an empty function restores the real box.
using MsgBoxSink = std::function<void(const QString &)>;
void setMsgBoxSink(MsgBoxSink sink);
