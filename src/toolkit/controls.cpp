#include "toolkit/controls.h"

#include "toolkit/graphics.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextDocument>

Label::Label(QWidget *parent) : RectControl<QLabel>(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void Label::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void Label::setCentred(bool centred)
{
    setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

PushButton::PushButton(QWidget *parent) : RectControl<QPushButton>(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &PushButton::Action);
}

PopupMenu::PopupMenu(QWidget *parent) : RectControl<QComboBox>(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &PopupMenu::Change);
}

void PopupMenu::setInitialValue(const QStringList &rows)
{
    const QSignalBlocker quiet(this);
    clear();
    addItems(rows);
    setCurrentIndex(rows.isEmpty() ? -1 : 0);
}

void PopupMenu::AddRow(const QString &text)
{
    // QComboBox selects the first row added to an empty list; the toolkit's
    // chooser never changes its selection when rows are added.
    const int selected = currentIndex();
    {
        const QSignalBlocker quiet(this);
        addItem(text);
        setCurrentIndex(selected);
    }
}

CheckBox::CheckBox(QWidget *parent) : RectControl<QCheckBox>(parent)
{
    connect(this, &QCheckBox::toggled, this, &CheckBox::Action);
}

RadioButton::RadioButton(QWidget *parent) : RectControl<QRadioButton>(parent)
{
    connect(this, &QRadioButton::toggled, this, &RadioButton::Action);
}

void RadioButton::setValue(bool value)
{
    if (value || !isChecked()) {
        setChecked(value);
        return;
    }
    // An exclusive button refuses to be cleared directly.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

TextArea::TextArea(QWidget *parent) : RectControl<QTextEdit>(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    connect(this, &QTextEdit::textChanged, this, [this] {
        // setPlainText reports a change more than once; the event comes once
        // per change of the text.
        const QString now = Text();
        if (now == m_lastText)
            return;
        m_lastText = now;
        emit TextChange();
    });
}

QString TextArea::Text() const
{
    // toPlainText() would turn non-breaking spaces into blanks and line
    // separators into line feeds; the document's own text keeps them, with
    // a paragraph separator between the lines the editor breaks.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TextArea::setText(const QString &text)
{
    setPlainText(text);
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    // Shift+Return would break the line with a line separator, which Text()
    // keeps as a character: every line break the editor makes is a new
    // paragraph.
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        QTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTextEdit::keyPressEvent(event);
}

Canvas::Canvas(QWidget *parent) : RectControl<QWidget>(parent)
{}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Graphics g(&painter, width(), height());
    emit Paint(&g);
}

Timer::Timer(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_mode == ModeSingle) {
            m_mode = ModeOff;
            m_timer.stop();
        }
        emit Action();
    });
}

void Timer::setMode(int mode)
{
    if (mode == m_mode && mode == ModeMultiple && m_timer.isActive())
        return;
    m_mode = mode;
    m_timer.stop();
    if (mode == ModeOff)
        return;
    m_timer.setSingleShot(mode == ModeSingle);
    m_timer.start();
}
