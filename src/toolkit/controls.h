#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

class Graphics;

// The four locks anchor an edge of a control to the same edge of its owner.
struct Locks
{
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
};

// What every control shares, whatever Qt class it is built on.
class ControlBase
{
public:
    virtual ~ControlBase() = default;
    virtual QObject *object() = 0;
    virtual QWidget *widget() { return nullptr; }
    // Raised once when the owner opens; containers open their own controls
    // first.
    virtual void raiseOpen() {}

    Locks locks;
    int TabIndex = 0;
    int Index = -1; // position in a control array; -1 when not in one
};

// Position, size and repaint of a control, as its owner's code uses them.
template <class Base>
class RectControl : public Base, public ControlBase
{
public:
    using Base::Base;

    QObject *object() override { return this; }
    QWidget *widget() override { return this; }

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void setLeft(int left) { this->move(left, this->y()); }
    void setTop(int top) { this->move(this->x(), top); }
    void setWidth(int width) { this->resize(width, this->height()); }
    void setHeight(int height) { this->resize(this->width(), height); }

    // Asks for a repaint; the paint comes at the next turn of the event loop.
    void Refresh(bool eraseBackground = true)
    {
        Q_UNUSED(eraseBackground);
        this->update();
    }
};

class Label : public RectControl<QLabel>
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
    QString Text() const { return text(); }
    void setText(const QString &text) { QLabel::setText(text); }
    void setBold(bool bold);
    bool Bold() const { return font().bold(); }
    void setCentred(bool centred);
};

class PushButton : public RectControl<QPushButton>
{
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    void Push() { click(); }
signals:
    void Action();
};

class PopupMenu : public RectControl<QComboBox>
{
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

    // Design rows; the first becomes the selected row without an event.
    void setInitialValue(const QStringList &rows);

    // Appends a row; the selected row stays as it was.
    void AddRow(const QString &text);
    int ListIndex() const { return currentIndex(); }
    // Selecting a row from code raises Change before this returns.
    void setListIndex(int index) { setCurrentIndex(index); }
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    // The text of the selected row; empty while none is selected.
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }

    void raiseOpen() override { emit Open(); }
signals:
    void Open();
    void Change();
};

class CheckBox : public RectControl<QCheckBox>
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr);
    bool Value() const { return isChecked(); }
    // A change of value from code raises Action before this returns.
    void setValue(bool value) { setChecked(value); }
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
signals:
    void Action();
};

class RadioButton : public RectControl<QRadioButton>
{
    Q_OBJECT
public:
    explicit RadioButton(QWidget *parent = nullptr);
    bool Value() const { return isChecked(); }
    // Selecting clears the other buttons of the group; code may also clear
    // the selected one. Each change of value raises Action.
    void setValue(bool value);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
signals:
    void Action();
};

class TextArea : public RectControl<QTextEdit>
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);
    // Every character as it was typed; the editor's own line breaks are "\n".
    QString Text() const;
    // A change of text from code raises TextChange before this returns.
    void setText(const QString &text);
signals:
    void TextChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_lastText;
};

class Canvas : public RectControl<QWidget>
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);
    void raiseOpen() override { emit Open(); }
signals:
    void Open();
    void Paint(Graphics *g);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class Timer : public QObject, public ControlBase
{
    Q_OBJECT
public:
    enum { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    explicit Timer(QObject *parent = nullptr);
    QObject *object() override { return this; }

    int Period() const { return m_timer.interval(); }
    void setPeriod(int msecs) { m_timer.setInterval(msecs); }
    int Mode() const { return m_mode; }
    // Switching a running repeating timer to repeating keeps its phase.
    void setMode(int mode);
    bool isRunning() const { return m_timer.isActive(); }
signals:
    void Action();

private:
    QTimer m_timer;
    int m_mode = ModeOff;
};
