#pragma once

#include <QString>

// The program's name in the user's application-data folder: the settings
// store names its folder and its file after it, so a later version must keep
// it to find what an earlier one saved.
inline QString applicationIdentifier()
{
    return QStringLiteral("com.orrinvale.tavolin");
}
