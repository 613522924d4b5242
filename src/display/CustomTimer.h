#pragma once

#include "toolkit/controls.h"

// The display panel's flash timer: a timer with nothing added.
class CustomTimer : public Timer
{
    Q_OBJECT
public:
    using Timer::Timer;
};
