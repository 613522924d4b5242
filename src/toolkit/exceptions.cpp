/*
 * Converts the message once, so what() returns a pointer that lasts.
 */
#include "toolkit/exceptions.h"

RuntimeException::RuntimeException(QString message) : m_message(std::move(message)), m_what(m_message.toStdString())
{}
