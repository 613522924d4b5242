#include "toolkit/menu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

MenuItem::MenuItem(QObject *parent) : QObject(parent), m_action(new QAction(this))
{}

MenuItem::~MenuItem() = default;

void MenuItem::setText(const QString &text)
{
    m_text = text;
    // Qt's styles draw a separator's text beside its line; the "-" only
    // makes the item a separator.
    m_action->setText(isSeparator() ? QString() : text);
    m_action->setSeparator(isSeparator());
}

void MenuItem::setVisible(bool visible)
{
    m_visible = visible;
    m_action->setVisible(visible);
}

void MenuItem::setKeyboardShortcut(const QString &shortcut)
{
    m_shortcut = shortcut;
    // Qt writes the macOS command key as Ctrl.
    QString portable = shortcut;
    portable.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    m_action->setShortcut(QKeySequence(portable, QKeySequence::PortableText));
}

bool MenuItem::Enabled() const
{
    return m_action->isEnabled();
}

void MenuItem::Append(MenuItem *item)
{
    item->setParent(this);
    m_children.push_back(item);
}

MenuItem *MenuItem::Child(const QString &name) const
{
    for (MenuItem *c : m_children) {
        if (c->Name() == name)
            return c;
    }
    return nullptr;
}

MenuItem *MenuItem::FindItem(const QString &name) const
{
    for (MenuItem *c : m_children) {
        if (c->Name() == name)
            return c;
        if (MenuItem *deeper = c->FindItem(name))
            return deeper;
    }
    return nullptr;
}

QuitMenuItem::QuitMenuItem(QObject *parent) : MenuItem(parent)
{
    action()->setMenuRole(QAction::QuitRole);
    connect(action(), &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

namespace {

const QStringList &editNames()
{
    static const QStringList names{QStringLiteral("EditUndo"),  QStringLiteral("EditCut"),
                                   QStringLiteral("EditCopy"),  QStringLiteral("EditPaste"),
                                   QStringLiteral("EditClear"), QStringLiteral("EditSelectAll")};
    return names;
}

struct EditState
{
    bool undo = false;
    bool selection = false;
    bool writable = false;
    bool text = false;
};

// Opening a menu by the keyboard moves the focus to the menu bar or the
// menu; the Edit items still act on the control that had it before.
bool isMenu(const QWidget *widget)
{
    return qobject_cast<const QMenuBar *>(widget) || (widget && qobject_cast<const QMenu *>(widget->window()));
}

bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// QTextEdit and QPlainTextEdit share these members.
template <class Edit>
EditState documentState(const Edit *edit)
{
    EditState s;
    s.undo = edit->document()->isUndoAvailable();
    s.selection = edit->textCursor().hasSelection();
    s.writable = !edit->isReadOnly();
    s.text = !edit->document()->isEmpty();
    return s;
}

EditState stateOf(QWidget *w)
{
    if (auto *te = qobject_cast<QTextEdit *>(w))
        return documentState(te);
    if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        return documentState(pe);
    EditState s;
    if (auto *le = qobject_cast<QLineEdit *>(w)) {
        s.undo = le->isUndoAvailable();
        s.selection = le->hasSelectedText();
        s.writable = !le->isReadOnly();
        s.text = !le->text().isEmpty();
    }
    return s;
}

template <class Edit>
void act(Edit *edit, const QString &name)
{
    if (name == QLatin1String("EditUndo"))
        edit->undo();
    else if (name == QLatin1String("EditCut"))
        edit->cut();
    else if (name == QLatin1String("EditCopy"))
        edit->copy();
    else if (name == QLatin1String("EditPaste"))
        edit->paste();
    else if (name == QLatin1String("EditSelectAll"))
        edit->selectAll();
}

} // namespace

MenuBar::MenuBar(QObject *parent) : MenuItem(parent)
{}

void MenuBar::populate(QMenuBar *bar)
{
    bar->clear();
    for (int i = 0; i < Count(); ++i) {
        MenuItem *menuItem = Item(i);
        QMenu *menu = bar->addMenu(menuItem->Text());
        menu->setObjectName(menuItem->Name());
        for (int j = 0; j < menuItem->Count(); ++j)
            menu->addAction(menuItem->Item(j)->action());
        connect(menu, &QMenu::aboutToShow, this, &MenuBar::updateEditItems);
    }
    if (!m_hooked) {
        m_hooked = true;
        for (const QString &name : editNames()) {
            if (MenuItem *item = FindItem(name))
                connect(item->action(), &QAction::triggered, this, [this, name] { editAction(name); });
        }
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            keepFocusOffMenuBar(old, now);
            watchFocus(now);
        });
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &MenuBar::updateEditItems);
        qApp->installEventFilter(this);
        watchFocus(QApplication::focusWidget());
    }
}

void MenuBar::keepFocusOffMenuBar(QWidget *old, QWidget *now)
{
    // A window left while its menu bar has the focus ends the bar's keyboard
    // walk, but would give the focus back to the bar when it comes back.
    auto *bar = qobject_cast<QMenuBar *>(old);
    if (bar && !(now && now->window() == bar->window()))
        leaveMenuBar(bar);
}

void MenuBar::endWalkAfterClick()
{
    m_clickPending = false;
    // A click that leaves no menu open ends the walk, as on every desktop;
    // Qt would keep the focus on the bar where the click met no control.
    auto *bar = qobject_cast<QMenuBar *>(QApplication::focusWidget());
    if (bar && !QApplication::activePopupWidget())
        leaveMenuBar(bar);
}

void MenuBar::leaveMenuBar(QMenuBar *bar)
{
    // On the bar, no longer walked, keys and the Edit items reach nothing:
    // the control that had the focus before the bar took it has it again.
    // In a window that isn't active this only sets where the focus goes when
    // it is.
    if (m_watched && m_watched->window() == bar->window())
        m_watched->setFocus(Qt::OtherFocusReason);
    else
        bar->clearFocus();
}

bool MenuBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && !m_clickPending) {
        // After the click has done what it does, menus included.
        m_clickPending = true;
        QMetaObject::invokeMethod(this, &MenuBar::endWalkAfterClick, Qt::QueuedConnection);
    }
    return MenuItem::eventFilter(watched, event);
}

void MenuBar::watchFocus(QWidget *widget)
{
    if (isMenu(widget))
        return;
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = widget;
    if (auto *te = qobject_cast<QTextEdit *>(widget)) {
        connect(te, &QTextEdit::selectionChanged, this, &MenuBar::updateEditItems);
        connect(te, &QTextEdit::textChanged, this, &MenuBar::updateEditItems);
        connect(te, &QTextEdit::undoAvailable, this, &MenuBar::updateEditItems);
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(widget)) {
        connect(pe, &QPlainTextEdit::selectionChanged, this, &MenuBar::updateEditItems);
        connect(pe, &QPlainTextEdit::textChanged, this, &MenuBar::updateEditItems);
        connect(pe, &QPlainTextEdit::undoAvailable, this, &MenuBar::updateEditItems);
    } else if (auto *le = qobject_cast<QLineEdit *>(widget)) {
        connect(le, &QLineEdit::selectionChanged, this, &MenuBar::updateEditItems);
        connect(le, &QLineEdit::textChanged, this, &MenuBar::updateEditItems);
    }
    // The pointer goes with the control; the items follow once it is gone.
    if (m_watched)
        connect(m_watched, &QObject::destroyed, this, &MenuBar::updateEditItems, Qt::QueuedConnection);
    updateEditItems();
}

void MenuBar::updateEditItems()
{
    const EditState s = stateOf(m_watched);
    const auto set = [this](const char *name, bool enabled) {
        if (MenuItem *item = FindItem(QLatin1String(name)); item && item->AutoEnable())
            item->action()->setEnabled(enabled);
    };
    set("EditUndo", s.undo && s.writable);
    set("EditCut", s.selection && s.writable);
    set("EditCopy", s.selection);
    set("EditPaste", s.writable && m_watched && clipboardHasText());
    set("EditClear", s.selection && s.writable);
    set("EditSelectAll", s.text);
}

void MenuBar::editAction(const QString &name)
{
    // The control the items were enabled for, whatever holds the focus now.
    QWidget *w = m_watched;
    const bool clear = name == QLatin1String("EditClear");
    if (auto *te = qobject_cast<QTextEdit *>(w)) {
        clear ? te->textCursor().removeSelectedText() : act(te, name);
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
        clear ? pe->textCursor().removeSelectedText() : act(pe, name);
    } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
        clear ? le->del() : act(le, name);
    }
    updateEditItems();
}
