// The producer panel's controls: their creation from the layout, and the
// accessors through which all code reaches them.
#include "producer/ContainerProducer.h"

#include "display/ContainerView.h"
#include "toolkit/guard.h"

#include <QPalette>
#include <QRect>
#include <QStringList>

#include <functional>
#include <vector>

namespace {

using Producer = ContainerProducer;

// The five edge-lock sets the layout uses. Going by their names, the four flags run left, top,
// right, bottom. The choosers, labels and boxes on the left use leftTop, Apply and Save use
// rightBottom, and both displays use allEdges.
constexpr Locks leftTop{true, true, false, false};
constexpr Locks rightBottom{false, false, true, true};
constexpr Locks leftBottom{true, false, false, true};
constexpr Locks leftRightBottom{true, false, true, true};
constexpr Locks allEdges{true, true, true, true};

// One line of the panel's layout. It creates its control, adds it under its
// name, finds it again to give it its design values, and only then binds its
// events, so that building the panel runs none of its handlers.
using ControlRow = std::function<void(Producer &)>;

// A row captures the layout record and both functions by value, so it can run after this helper
// has returned, and each run adds a new control. bind defaults to empty, which the label and
// display rows rely on: they get a design but no handlers.
template <class T>
ControlRow row(const LayoutRecord &record, std::function<void(T *)> design,
               std::function<void(Producer &, T *)> bind = nullptr)
{
    return [record, design, bind](Producer &panel) {
        panel.controls().add(new T, record);
        // The control is found through the same name-and-index lookup the accessors use. For the
        // two radio buttons, the index is what tells them apart.
        T *control = panel.controls().control<T>(record.name, record.index);
        design(control);
        // An empty bind, as the label and display rows pass, leaves the control with no events
        // bound.
        if (bind)
            bind(panel, control);
    };
}

// Splits the QRect into the record's x, y, width and height: {698, 480, 80, 20} gives x 698, y
// 480, width 80, height 20. An index of -1 marks a control outside any array; only the radio
// buttons pass 0 or 1.
LayoutRecord record(const char *name, const QRect &place, Locks locks, int tabIndex, int index = -1)
{
    return {QLatin1String(name), place.x(), place.y(), place.width(), place.height(), locks, tabIndex, index};
}

// Each label sets both its centred and its bold flag from this, so a label is plain, centred or
// bold, and never both centred and bold.
enum class Look { Plain, Centred, Bold };

ControlRow label(const char *name, const QRect &place, Locks locks, int tabIndex, const char *text,
                 Look look = Look::Plain)
{
    return row<Label>(record(name, place, locks, tabIndex), [text, look](Label *label) {
        label->setText(QLatin1String(text));
        label->setCentred(look == Look::Centred);
        label->setBold(look == Look::Bold);
    });
}

// Both buttons, Apply and Save, are made with setDefault(false), so neither is set as a default
// button. Action is the only event each one binds.
ControlRow button(const char *name, const QRect &place, Locks locks, int tabIndex, const char *caption,
                  void (Producer::*action)(PushButton *))
{
    return row<PushButton>(
        record(name, place, locks, tabIndex),
        [caption](PushButton *button) {
            button->setCaption(QLatin1String(caption));
            button->setDefault(false);
        },
        [action](Producer &panel, PushButton *button) { bindEvent(button, &PushButton::Action, &panel, action); });
}

// Every box starts unticked: Preview, and the two warning boxes until the stored settings restore
// them when the panel opens.
ControlRow checkBox(const char *name, const QRect &place, Locks locks, int tabIndex, const char *caption,
                    void (Producer::*action)(CheckBox *))
{
    return row<CheckBox>(
        record(name, place, locks, tabIndex),
        [caption](CheckBox *box) {
            box->setCaption(QLatin1String(caption));
            box->setValue(false);
        },
        [action](Producer &panel, CheckBox *box) { bindEvent(box, &CheckBox::Action, &panel, action); });
}

// A member of a control array, told apart by its index.
ControlRow radioButton(const char *name, int index, const QRect &place, Locks locks, int tabIndex, const char *caption,
                       bool selected, void (Producer::*action)(RadioButton *))
{
    // Countdown is member 0 and Current Time is member 1, and only Current Time starts selected.
    // The stored displayingcountdown and displayingtime keys restore them by these same indices.
    return row<RadioButton>(
        record(name, place, locks, tabIndex, index),
        [caption, selected](RadioButton *button) {
            button->setCaption(QLatin1String(caption));
            button->setValue(selected);
        },
        [action](Producer &panel, RadioButton *button) { bindEvent(button, &RadioButton::Action, &panel, action); });
}

// A pop-up menu with its design rows, the first of them selected; Open is
// bound before Change.
ControlRow chooser(const char *name, const QRect &place, Locks locks, int tabIndex, const QStringList &rows,
                   void (Producer::*open)(PopupMenu *), void (Producer::*change)(PopupMenu *))
{
    // The design rows go in through setInitialValue. The three end-time choosers pass none, so all
    // their rows come from their Open handlers. The two minute choosers design only "0", and their
    // Open adds "1" to "30" after it.
    return row<PopupMenu>(
        record(name, place, locks, tabIndex), [rows](PopupMenu *menu) { menu->setInitialValue(rows); },
        [open, change](Producer &panel, PopupMenu *menu) {
            bindEvent(menu, &PopupMenu::Open, &panel, open);
            bindEvent(menu, &PopupMenu::Change, &panel, change);
        });
}

ControlRow textArea(const char *name, const QRect &place, Locks locks, int tabIndex, const char *text,
                    void (Producer::*textChange)(TextArea *))
{
    return row<TextArea>(
        record(name, place, locks, tabIndex),
        [text](TextArea *area) {
            // palette() gives a copy, so the colours take effect only through setPalette. The
            // white base and black text then hold whatever the platform theme is. The design text
            // matches the Message property's default.
            QPalette p = area->palette();
            p.setColor(QPalette::Base, Qt::white);
            p.setColor(QPalette::Text, Qt::black);
            area->setPalette(p);
            area->setText(QLatin1String(text));
        },
        [textChange](Producer &panel, TextArea *area) { bindEvent(area, &TextArea::TextChange, &panel, textChange); });
}

// The live mirror and the preview share one design; they handle their own
// events.
ControlRow display(const char *name, const QRect &place, Locks locks, int tabIndex)
{
    // The backdrop is RGB 213, 213, 213. With Qt::NoFocus neither display takes keyboard focus,
    // even though each has a tab index.
    return row<ContainerView>(record(name, place, locks, tabIndex), [](ContainerView *view) {
        view->applyHostDesign(QStringLiteral("&h00000000"));
        view->setBackColor(true, QColor(0xD5, 0xD5, 0xD5));
        view->EraseBackground = true;
        view->DoubleBuffer = false;
        view->setFocusPolicy(Qt::NoFocus);
    });
}

// The controls in creation order.
const std::vector<ControlRow> &panelControls()
{
    using P = Producer;
    // Built once, on the first call, and shared by every later call. The preview is the last row
    // and takes the same rectangle as ContainerView1, {308, 20, 472, 345}. Member 1 of
    // RadioButtonCountdown is created before member 0.
    static const std::vector<ControlRow> rows{
        button("PushButtonApply", {698, 480, 80, 20}, rightBottom, 6, "Apply", &P::PushButtonApply_Action),
        textArea("TextAreaMessage", {308, 402, 470, 66}, leftRightBottom, 9, "Your Message Goes Here",
                 &P::TextAreaMessage_TextChange),
        display("ContainerView1", {308, 20, 472, 345}, allEdges, 0),
        label("LabelDisplaying", {0, 133, 100, 20}, leftTop, 26, "Display:", Look::Centred),
        chooser("PopupMenu1", {112, 259, 80, 20}, leftTop, 27, {"Blue"}, &P::PopupMenu1_Open, &P::PopupMenu1_Change),
        label("LabelTextColor", {40, 259, 60, 20}, leftTop, 28, "Color:", Look::Centred),
        label("LabelTextColor1", {208, 259, 72, 20}, leftTop, 29, "Time"),
        chooser("PopupMenu2", {112, 291, 80, 20}, leftTop, 30, {"Black"}, &P::PopupMenu2_Open, &P::PopupMenu2_Change),
        label("LabelBackgroundColor", {208, 291, 78, 20}, leftTop, 31, "Background"),
        label("LabelMessage", {308, 370, 130, 20}, leftRightBottom, 32, "Message:"),
        radioButton("RadioButtonCountdown", 1, {112, 133, 100, 20}, leftTop, 36, "Current Time", true,
                    &P::RadioButtonCountdown_Action),
        radioButton("RadioButtonCountdown", 0, {112, 165, 100, 20}, leftTop, 37, "Countdown", false,
                    &P::RadioButtonCountdown_Action),
        label("LabelMessageColor", {208, 323, 78, 20}, leftTop, 38, "Message"),
        chooser("PopupMenu3", {112, 323, 80, 20}, leftTop, 39, {"White"}, &P::PopupMenu3_Open, &P::PopupMenu3_Change),
        chooser("PopupMenuWarningColor", {146, 369, 80, 20}, leftTop, 40, {"Red"}, &P::PopupMenuWarningColor_Open,
                &P::PopupMenuWarningColor_Change),
        checkBox("CheckBoxWarningColor", {56, 369, 91, 20}, leftTop, 42, "Color Time", &P::CheckBoxWarningColor_Action),
        checkBox("CheckBoxWarningFlash", {56, 447, 114, 20}, leftTop, 43, "Flash Time",
                 &P::CheckBoxWarningFlash_Action),
        label("Label3", {172, 401, 100, 20}, leftTop, 44, "Minutes Remain"),
        chooser("PopupMenuWarningFlashTime", {118, 478, 47, 20}, leftTop, 45, {"0"}, &P::PopupMenuWarningFlashTime_Open,
                &P::PopupMenuWarningFlashTime_Change),
        label("Label4", {172, 479, 126, 20}, leftTop, 46, "Minutes Remain"),
        chooser("PopupMenuDisplayFormat", {112, 209, 114, 20}, leftTop, 47, {"12:00"}, &P::PopupMenuDisplayFormat_Open,
                &P::PopupMenuDisplayFormat_Change),
        label("LabelDisplaying1", {0, 210, 100, 20}, leftTop, 48, "Format:", Look::Centred),
        chooser("PopupMenuWarningColorTime", {118, 402, 47, 20}, leftTop, 49, {"0"}, &P::PopupMenuWarningColorTime_Open,
                &P::PopupMenuWarningColorTime_Change),
        label("Label5", {77, 401, 57, 20}, leftTop, 50, "When"),
        label("Label6", {77, 479, 57, 20}, leftTop, 51, "When"),
        button("PushButtonSave", {602, 480, 80, 20}, rightBottom, 52, "Save", &P::PushButtonSave_Action),
        label("LabelCurrentTime", {0, 21, 100, 20}, leftTop, 53, "Current Time:", Look::Centred),
        label("LabelCurrentTime1", {112, 20, 100, 20}, leftTop, 54, "00:00:00", Look::Bold),
        label("LabelTimeRemaining", {0, 85, 100, 20}, leftTop, 55, "Countdown:", Look::Centred),
        label("LabelTimeRemaining1", {112, 85, 136, 20}, leftTop, 56, "00:00:00", Look::Bold),
        label("LabelEndTime", {0, 53, 100, 20}, leftTop, 57, "End:", Look::Centred),
        chooser("PopupMenuEndHour", {112, 53, 50, 20}, leftTop, 58, {}, &P::PopupMenuEndHour_Open,
                &P::PopupMenuEndHour_Change),
        chooser("PopupMenuEndMinute", {166, 53, 50, 20}, leftTop, 59, {}, &P::PopupMenuEndMinute_Open,
                &P::PopupMenuEndMinute_Change),
        chooser("PopupMenuEndAMPM", {220, 53, 50, 20}, leftTop, 60, {}, &P::PopupMenuEndAMPM_Open,
                &P::PopupMenuEndAMPM_Change),
        checkBox("CheckBoxPreview", {308, 480, 100, 20}, leftBottom, 61, "Preview", &P::CheckBoxPreview_Action),
        display("ContainerPreview", {308, 20, 472, 345}, allEdges, 62),
    };
    // A reference to the static list stays valid for the rest of the program.
    return rows;
}

} // namespace

// Runs each row against this panel in list order. An accessor can find a control only after that
// control's row has run.
void ContainerProducer::CreateControls()
{
    for (const ControlRow &row : panelControls())
        row(*this);
    // The tab order is applied once, after the last row, so it covers every control. The tab
    // indices given in the rows run from 0 to 62 with gaps.
    controls().applyTabOrder();
}

// Control accessors.

PushButton *ContainerProducer::PushButtonApply() const
{
    // Each accessor passes the exact name its layout row was created with; any other name finds no
    // control under that name.
    return controls().control<PushButton>(QStringLiteral("PushButtonApply"));
}

TextArea *ContainerProducer::TextAreaMessage() const
{
    return controls().control<TextArea>(QStringLiteral("TextAreaMessage"));
}

// The live mirror: Apply copies the applied settings and the warnings into it, then refreshes it.
ContainerView *ContainerProducer::ContainerView1() const
{
    return controls().control<ContainerView>(QStringLiteral("ContainerView1"));
}

Label *ContainerProducer::LabelDisplaying() const
{
    return controls().control<Label>(QStringLiteral("LabelDisplaying"));
}

// The time-colour chooser; Apply reads its text into ColorTime.
PopupMenu *ContainerProducer::PopupMenu1() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenu1"));
}

Label *ContainerProducer::LabelTextColor() const
{
    return controls().control<Label>(QStringLiteral("LabelTextColor"));
}

Label *ContainerProducer::LabelTextColor1() const
{
    return controls().control<Label>(QStringLiteral("LabelTextColor1"));
}

// The background-colour chooser; Apply reads its text into ColorBackground.
PopupMenu *ContainerProducer::PopupMenu2() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenu2"));
}

Label *ContainerProducer::LabelBackgroundColor() const
{
    return controls().control<Label>(QStringLiteral("LabelBackgroundColor"));
}

Label *ContainerProducer::LabelMessage() const
{
    return controls().control<Label>(QStringLiteral("LabelMessage"));
}

RadioButton *ContainerProducer::RadioButtonCountdown(qint64 index) const
{
    // Only 0 and 1 are members; any other index finds no button.
    const int member = (index == 0 || index == 1) ? int(index) : -1;
    // For example, RadioButtonCountdown(0) is the Countdown button and RadioButtonCountdown(1) is
    // the Current Time button, while RadioButtonCountdown(2) asks for member -1.
    return controls().control<RadioButton>(QStringLiteral("RadioButtonCountdown"), member);
}

Label *ContainerProducer::LabelMessageColor() const
{
    return controls().control<Label>(QStringLiteral("LabelMessageColor"));
}

// The message-colour chooser; Apply reads its text into ColorMessage.
PopupMenu *ContainerProducer::PopupMenu3() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenu3"));
}

PopupMenu *ContainerProducer::PopupMenuWarningColor() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenuWarningColor"));
}

// Apply sends the warning colour and its minutes to the mirror only while this box is ticked.
CheckBox *ContainerProducer::CheckBoxWarningColor() const
{
    return controls().control<CheckBox>(QStringLiteral("CheckBoxWarningColor"));
}

CheckBox *ContainerProducer::CheckBoxWarningFlash() const
{
    return controls().control<CheckBox>(QStringLiteral("CheckBoxWarningFlash"));
}

Label *ContainerProducer::Label3() const
{
    return controls().control<Label>(QStringLiteral("Label3"));
}

// Once its Open has run, a row's index equals its minutes, so a stored index of 5 selects "5".
PopupMenu *ContainerProducer::PopupMenuWarningFlashTime() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenuWarningFlashTime"));
}

Label *ContainerProducer::Label4() const
{
    return controls().control<Label>(QStringLiteral("Label4"));
}

// Apply stores this chooser's row index, not its text, in the format property.
PopupMenu *ContainerProducer::PopupMenuDisplayFormat() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenuDisplayFormat"));
}

Label *ContainerProducer::LabelDisplaying1() const
{
    return controls().control<Label>(QStringLiteral("LabelDisplaying1"));
}

PopupMenu *ContainerProducer::PopupMenuWarningColorTime() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenuWarningColorTime"));
}

Label *ContainerProducer::Label5() const
{
    return controls().control<Label>(QStringLiteral("Label5"));
}

Label *ContainerProducer::Label6() const
{
    return controls().control<Label>(QStringLiteral("Label6"));
}

PushButton *ContainerProducer::PushButtonSave() const
{
    return controls().control<PushButton>(QStringLiteral("PushButtonSave"));
}

Label *ContainerProducer::LabelCurrentTime() const
{
    return controls().control<Label>(QStringLiteral("LabelCurrentTime"));
}

Label *ContainerProducer::LabelCurrentTime1() const
{
    return controls().control<Label>(QStringLiteral("LabelCurrentTime1"));
}

Label *ContainerProducer::LabelTimeRemaining() const
{
    return controls().control<Label>(QStringLiteral("LabelTimeRemaining"));
}

Label *ContainerProducer::LabelTimeRemaining1() const
{
    return controls().control<Label>(QStringLiteral("LabelTimeRemaining1"));
}

Label *ContainerProducer::LabelEndTime() const
{
    return controls().control<Label>(QStringLiteral("LabelEndTime"));
}

// The three end-time choosers together give EndTimeFromPopups its hour, minute and AM or PM.
PopupMenu *ContainerProducer::PopupMenuEndHour() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenuEndHour"));
}

PopupMenu *ContainerProducer::PopupMenuEndMinute() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenuEndMinute"));
}

PopupMenu *ContainerProducer::PopupMenuEndAMPM() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenuEndAMPM"));
}

// Apply unticks this box and clears HasUnchecked, so the next pending edit can tick it again.
CheckBox *ContainerProducer::CheckBoxPreview() const
{
    return controls().control<CheckBox>(QStringLiteral("CheckBoxPreview"));
}

// The preview shares the mirror's rectangle. The warning handlers write pending edits into it and
// refresh it, and Apply then gives it the applied settings as well.
ContainerView *ContainerProducer::ContainerPreview() const
{
    return controls().control<ContainerView>(QStringLiteral("ContainerPreview"));
}
