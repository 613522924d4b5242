#pragma once

#include <QObject>
#include <exception>
#include <functional>

// Runs a handler so that no exception crosses Qt's event loop: an exception
// that escapes it goes to the unhandled-exception handler, and the program
// goes on.
void guardedCall(const std::function<void()> &handler);

// Hands an escaped exception to the application's handler (a message box
// with its text when there is no application object yet).
void reportUnhandled(const std::exception &error);

// Binds one event of a control to a handler method of its owner; the
// handler receives the control, and runs through the guarded call.
template <class Sender, class... SignalArgs, class Receiver, class Control, class... HandlerArgs>
QMetaObject::Connection bindEvent(Sender *sender, void (Sender::*signal)(SignalArgs...), Receiver *receiver,
                                  void (Receiver::*handler)(Control *, HandlerArgs...))
{
    return QObject::connect(sender, signal, receiver, [sender, receiver, handler](SignalArgs... args) {
        guardedCall([&] { (receiver->*handler)(sender, args...); });
    });
}
