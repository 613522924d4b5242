#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

// A menu item: a menu when it has children, a separator when its text is
// "-". One item may be shown by the menu bars of several windows.
class MenuItem : public QObject
{
    Q_OBJECT
public:
    explicit MenuItem(QObject *parent = nullptr);
    ~MenuItem() override;

    QString Name() const { return objectName(); }
    void setName(const QString &name) { setObjectName(name); }
    bool AutoEnable() const { return m_autoEnable; }
    void setAutoEnable(bool on) { m_autoEnable = on; }
    QString Text() const { return m_text; }
    void setText(const QString &text);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // None while the shortcut was never set.
    std::optional<QString> KeyboardShortcut() const { return m_shortcut; }
    void setKeyboardShortcut(const QString &shortcut);

    bool isSeparator() const { return m_text == QLatin1String("-"); }
    bool Enabled() const;

    void Append(MenuItem *item);
    int Count() const { return int(m_children.size()); }
    MenuItem *Item(int index) const { return m_children.at(size_t(index)); }
    // A direct child of that name, or none.
    MenuItem *Child(const QString &name) const;
    // The item of that name at any depth below this one, or none.
    MenuItem *FindItem(const QString &name) const;

    QAction *action() const { return m_action; }

private:
    QAction *m_action;
    QString m_text;
    bool m_autoEnable = false;
    bool m_visible = true;
    std::optional<QString> m_shortcut;
    std::vector<MenuItem *> m_children;
};

// Choosing it quits the application.
class QuitMenuItem : public MenuItem
{
    Q_OBJECT
public:
    explicit QuitMenuItem(QObject *parent = nullptr);
};

// A menu bar: its children are the menus. The standard Edit items (named
// EditUndo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll) act on
// the focused text control, the one that had the focus before a menu took
// it, and are enabled only when they can act. Once the bar is left, by a
// click or a switch of windows as well as by the keyboard, that control has
// the focus again.
class MenuBar : public MenuItem
{
    Q_OBJECT
public:
    explicit MenuBar(QObject *parent = nullptr);

    // Shows the bar's menus in a window's Qt menu bar.
    void populate(QMenuBar *bar);

    // Brings the enabled state of the standard Edit items up to date.
    void updateEditItems();

private:
    void editAction(const QString &name);
    void watchFocus(QWidget *widget);
    void keepFocusOffMenuBar(QWidget *old, QWidget *now);
    void endWalkAfterClick();
    void leaveMenuBar(QMenuBar *bar);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> m_watched;
    bool m_hooked = false;
    bool m_clickPending = false;
};
