#pragma once

#include <memory>

class App;
class MenuBar;

// The start-up routine and its steps. The steps that reach outside the
// shell (the menu bar, the default window, the event loop) are virtual so
// that tests can stand in for them.
class Startup
{
public:
    Startup();
    virtual ~Startup();

    // Runs the whole start-up and the event loop; the result is the exit
    // code.
    int _Main();

    void _EarlyStartup();
    void _InitFileTypes();
    void _NewAppInstance();
    void _ApplicationAddMenuHandlers();
    void _LateStartup();
    void _MakeDefaultView();

    App *app() const { return m_app.get(); }

protected:
    virtual MenuBar *mainMenuBar();
    virtual void openDefaultWindow();
    virtual int runEventLoop();

private:
    std::unique_ptr<App> m_app;
};
