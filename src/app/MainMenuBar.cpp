/*
 * Builds the menu bar's two top-level menus: File with the quit item, and Edit with one item per
 * row of a fixed table. Each item is named so that Child can later find its menu by that name. The
 * platform given at construction picks the quit item's text and shortcut and the modifier joined
 * to each Edit key. Instance builds one bar on first use and keeps it in a static pointer.
 */
#include "app/MainMenuBar.h"

#include <memory>

namespace {
MainMenuBar *&implicitInstance()
{
    static MainMenuBar *bar = nullptr;
    return bar;
}

struct EditRow
{
    const char *name;
    const char *text;
    const char *key; // nullptr: a separator, whose shortcut is never set
};

// A null key marks a separator and leaves its shortcut unset, while EditClear's empty key sets an
// empty shortcut rather than a bare modifier.
const EditRow editRows[] = {
    {"EditUndo", "&Undo", "Z"},       {"EditSeparator1", "-", nullptr},      {"EditCut", "Cu&t", "X"},
    {"EditCopy", "&Copy", "C"},       {"EditPaste", "&Paste", "V"},          {"EditClear", "&Delete", ""},
    {"EditSeparator2", "-", nullptr}, {"EditSelectAll", "Select &All", "A"},
};

void setItem(MenuItem *item, const QString &name, const QString &text)
{
    item->setName(name);
    item->setAutoEnable(true);
    item->setText(text);
    item->setVisible(true);
}
} // namespace

MainMenuBar::MainMenuBar(Platform platform) : m_platform(platform)
{}

MainMenuBar::Platform MainMenuBar::buildPlatform()
{
#ifdef Q_OS_MACOS
    return Platform::MacOS;
#else
    return Platform::Windows;
#endif
}

MainMenuBar *MainMenuBar::Instance()
{
    if (!implicitInstance()) {
        // The bar stays owned by the unique_ptr until Constructor returns, so if Constructor
        // throws, the bar is freed and the static stays null.
        auto bar = std::make_unique<MainMenuBar>();
        bar->Constructor();
        implicitInstance() = bar.release();
    }
    return implicitInstance();
}

void MainMenuBar::Constructor()
{
    Untitled0();
    Untitled1();
}

void MainMenuBar::Untitled0()
{
    auto *file = new MenuItem;
    setItem(file, QStringLiteral("FileMenu"), QStringLiteral("&File"));
    file->setKeyboardShortcut(QString());
    Append(file);

    auto *quit = new QuitMenuItem;
    const bool mac = m_platform == Platform::MacOS;
    setItem(quit, QStringLiteral("FileQuit"), mac ? QStringLiteral("&Quit") : QStringLiteral("E&xit"));
    quit->setKeyboardShortcut(mac ? QStringLiteral("Cmd+Q") : QString());
    // The lookup uses the name set on the File item above, so the two strings must match.
    Child(QStringLiteral("FileMenu"))->Append(quit);
}

void MainMenuBar::Untitled1()
{
    auto *edit = new MenuItem;
    setItem(edit, QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
    edit->setKeyboardShortcut(QString());
    Append(edit);

    const QString modifier = m_platform == Platform::MacOS ? QStringLiteral("Cmd+") : QStringLiteral("Ctrl+");
    for (const EditRow &row : editRows) {
        auto *item = new MenuItem;
        setItem(item, QLatin1String(row.name), QString::fromUtf8(row.text));
        // "Z" becomes Ctrl+Z on Windows and Cmd+Z on macOS.
        if (row.key)
            item->setKeyboardShortcut(*row.key ? modifier + QLatin1String(row.key) : QString());
        Child(QStringLiteral("EditMenu"))->Append(item);
    }
}
