/*
 * An application object whose own construction step does nothing.
 */
#pragma once

#include "toolkit/application.h"

// The application object.
class App : public Application
{
    Q_OBJECT
public:
    App() = default;
    void Constructor() {}
};
