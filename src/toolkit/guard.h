#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>

// Runs a handler so that no exception crosses Qt's event loop: an exception
// that escapes it goes to the unhandled-exception handler, and the program
// goes on.
void guardedCall(const std::function<void()> &handler);

// Hands an escaped exception to the application's handler (a message box
// with its text when there is no application object yet).
void reportUnhandled(const std::exception &error);

// Binds one event of a control to a handler method of its owner; the
// handler receives the control, and runs through the guarded call. The
// event may be declared by a base class of the control (a CustomTimer's
// Action is Timer's); the handler still receives the control's own class.
template <class Sender, class SignalOwner, class... SignalArgs, class Receiver, class Control, class... HandlerArgs>
QMetaObject::Connection bindEvent(Sender *sender, void (SignalOwner::*signal)(SignalArgs...), Receiver *receiver,
                                  void (Receiver::*handler)(Control *, HandlerArgs...))
{
    static_assert(std::is_base_of_v<SignalOwner, Sender>, "the event must belong to the control");
    return QObject::connect(static_cast<SignalOwner *>(sender), signal, receiver,
                            [sender, receiver, handler](SignalArgs... args) {
                                guardedCall([&] { (receiver->*handler)(sender, args...); });
                            });
}
