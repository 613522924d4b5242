// The producer panel's controls: their creation from the layout, and the
// accessors through which all code reaches them.
#include "producer/ContainerProducer.h"

#include "display/ContainerView.h"
#include "toolkit/guard.h"

#include <QPalette>

namespace {

constexpr Locks lockLeftTop{true, true, false, false};
constexpr Locks lockRightBottom{false, false, true, true};
constexpr Locks lockLeftBottom{true, false, false, true};
constexpr Locks lockLeftRightBottom{true, false, true, true};
constexpr Locks lockAll{true, true, true, true};

LayoutRecord record(const char *name, int left, int top, int width, int height, Locks locks, int tabIndex,
                    int index = -1)
{
    return LayoutRecord{QLatin1String(name), left, top, width, height, locks, tabIndex, index};
}

void designLabel(Label *label, const QString &text, bool centred = false, bool bold = false)
{
    label->setText(text);
    label->setCentred(centred);
    label->setBold(bold);
}

void designButton(PushButton *button, const QString &caption)
{
    button->setCaption(caption);
    button->setDefault(false);
}

void designCheckBox(CheckBox *box, const QString &caption)
{
    box->setCaption(caption);
    box->setValue(false);
}

void designRadioButton(RadioButton *button, const QString &caption, bool value)
{
    button->setCaption(caption);
    button->setValue(value);
}

void designTextArea(TextArea *area, const QString &text)
{
    QPalette p = area->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    area->setPalette(p);
    area->setText(text);
}

void designDisplay(ContainerView *view)
{
    view->applyHostDesign(QStringLiteral("&h00000000"));
    view->setBackColor(true, QColor(0xD5, 0xD5, 0xD5));
    view->EraseBackground = true;
    view->DoubleBuffer = false;
    view->setFocusPolicy(Qt::NoFocus);
}

} // namespace

void ContainerProducer::CreateControls()
{
    // Each control gets its design values before its events are bound, so
    // that building the panel runs none of its handlers.
    controls().add(new PushButton, record("PushButtonApply", 698, 480, 80, 20, lockRightBottom, 6));
    designButton(PushButtonApply(), QStringLiteral("Apply"));
    bindEvent(PushButtonApply(), &PushButton::Action, this, &ContainerProducer::PushButtonApply_Action);

    controls().add(new TextArea, record("TextAreaMessage", 308, 402, 470, 66, lockLeftRightBottom, 9));
    designTextArea(TextAreaMessage(), QStringLiteral("Your Message Goes Here"));
    bindEvent(TextAreaMessage(), &TextArea::TextChange, this, &ContainerProducer::TextAreaMessage_TextChange);

    controls().add(new ContainerView, record("ContainerView1", 308, 20, 472, 345, lockAll, 0));
    designDisplay(ContainerView1());

    controls().add(new Label, record("LabelDisplaying", 0, 133, 100, 20, lockLeftTop, 26));
    designLabel(LabelDisplaying(), QStringLiteral("Display:"), true);

    controls().add(new PopupMenu, record("PopupMenu1", 112, 259, 80, 20, lockLeftTop, 27));
    PopupMenu1()->setInitialValue({QStringLiteral("Blue")});
    bindEvent(PopupMenu1(), &PopupMenu::Open, this, &ContainerProducer::PopupMenu1_Open);
    bindEvent(PopupMenu1(), &PopupMenu::Change, this, &ContainerProducer::PopupMenu1_Change);

    controls().add(new Label, record("LabelTextColor", 40, 259, 60, 20, lockLeftTop, 28));
    designLabel(LabelTextColor(), QStringLiteral("Color:"), true);

    controls().add(new Label, record("LabelTextColor1", 208, 259, 72, 20, lockLeftTop, 29));
    designLabel(LabelTextColor1(), QStringLiteral("Time"));

    controls().add(new PopupMenu, record("PopupMenu2", 112, 291, 80, 20, lockLeftTop, 30));
    PopupMenu2()->setInitialValue({QStringLiteral("Black")});
    bindEvent(PopupMenu2(), &PopupMenu::Open, this, &ContainerProducer::PopupMenu2_Open);
    bindEvent(PopupMenu2(), &PopupMenu::Change, this, &ContainerProducer::PopupMenu2_Change);

    controls().add(new Label, record("LabelBackgroundColor", 208, 291, 78, 20, lockLeftTop, 31));
    designLabel(LabelBackgroundColor(), QStringLiteral("Background"));

    controls().add(new Label, record("LabelMessage", 308, 370, 130, 20, lockLeftRightBottom, 32));
    designLabel(LabelMessage(), QStringLiteral("Message:"));

    controls().add(new RadioButton, record("RadioButtonCountdown", 112, 133, 100, 20, lockLeftTop, 36, 1));
    designRadioButton(RadioButtonCountdown(1), QStringLiteral("Current Time"), true);
    bindEvent(RadioButtonCountdown(1), &RadioButton::Action, this, &ContainerProducer::RadioButtonCountdown_Action);

    controls().add(new RadioButton, record("RadioButtonCountdown", 112, 165, 100, 20, lockLeftTop, 37, 0));
    designRadioButton(RadioButtonCountdown(0), QStringLiteral("Countdown"), false);
    bindEvent(RadioButtonCountdown(0), &RadioButton::Action, this, &ContainerProducer::RadioButtonCountdown_Action);

    controls().add(new Label, record("LabelMessageColor", 208, 323, 78, 20, lockLeftTop, 38));
    designLabel(LabelMessageColor(), QStringLiteral("Message"));

    controls().add(new PopupMenu, record("PopupMenu3", 112, 323, 80, 20, lockLeftTop, 39));
    PopupMenu3()->setInitialValue({QStringLiteral("White")});
    bindEvent(PopupMenu3(), &PopupMenu::Open, this, &ContainerProducer::PopupMenu3_Open);
    bindEvent(PopupMenu3(), &PopupMenu::Change, this, &ContainerProducer::PopupMenu3_Change);

    controls().add(new PopupMenu, record("PopupMenuWarningColor", 146, 369, 80, 20, lockLeftTop, 40));
    PopupMenuWarningColor()->setInitialValue({QStringLiteral("Red")});
    bindEvent(PopupMenuWarningColor(), &PopupMenu::Open, this, &ContainerProducer::PopupMenuWarningColor_Open);
    bindEvent(PopupMenuWarningColor(), &PopupMenu::Change, this, &ContainerProducer::PopupMenuWarningColor_Change);

    controls().add(new CheckBox, record("CheckBoxWarningColor", 56, 369, 91, 20, lockLeftTop, 42));
    designCheckBox(CheckBoxWarningColor(), QStringLiteral("Color Time"));
    bindEvent(CheckBoxWarningColor(), &CheckBox::Action, this, &ContainerProducer::CheckBoxWarningColor_Action);

    controls().add(new CheckBox, record("CheckBoxWarningFlash", 56, 447, 114, 20, lockLeftTop, 43));
    designCheckBox(CheckBoxWarningFlash(), QStringLiteral("Flash Time"));
    bindEvent(CheckBoxWarningFlash(), &CheckBox::Action, this, &ContainerProducer::CheckBoxWarningFlash_Action);

    controls().add(new Label, record("Label3", 172, 401, 100, 20, lockLeftTop, 44));
    designLabel(Label3(), QStringLiteral("Minutes Remain"));

    controls().add(new PopupMenu, record("PopupMenuWarningFlashTime", 118, 478, 47, 20, lockLeftTop, 45));
    PopupMenuWarningFlashTime()->setInitialValue({QStringLiteral("0")});
    bindEvent(PopupMenuWarningFlashTime(), &PopupMenu::Open, this, &ContainerProducer::PopupMenuWarningFlashTime_Open);
    bindEvent(PopupMenuWarningFlashTime(), &PopupMenu::Change, this,
              &ContainerProducer::PopupMenuWarningFlashTime_Change);

    controls().add(new Label, record("Label4", 172, 479, 126, 20, lockLeftTop, 46));
    designLabel(Label4(), QStringLiteral("Minutes Remain"));

    controls().add(new PopupMenu, record("PopupMenuDisplayFormat", 112, 209, 114, 20, lockLeftTop, 47));
    PopupMenuDisplayFormat()->setInitialValue({QStringLiteral("12:00")});
    bindEvent(PopupMenuDisplayFormat(), &PopupMenu::Open, this, &ContainerProducer::PopupMenuDisplayFormat_Open);
    bindEvent(PopupMenuDisplayFormat(), &PopupMenu::Change, this, &ContainerProducer::PopupMenuDisplayFormat_Change);

    controls().add(new Label, record("LabelDisplaying1", 0, 210, 100, 20, lockLeftTop, 48));
    designLabel(LabelDisplaying1(), QStringLiteral("Format:"), true);

    controls().add(new PopupMenu, record("PopupMenuWarningColorTime", 118, 402, 47, 20, lockLeftTop, 49));
    PopupMenuWarningColorTime()->setInitialValue({QStringLiteral("0")});
    bindEvent(PopupMenuWarningColorTime(), &PopupMenu::Open, this, &ContainerProducer::PopupMenuWarningColorTime_Open);
    bindEvent(PopupMenuWarningColorTime(), &PopupMenu::Change, this,
              &ContainerProducer::PopupMenuWarningColorTime_Change);

    controls().add(new Label, record("Label5", 77, 401, 57, 20, lockLeftTop, 50));
    designLabel(Label5(), QStringLiteral("When"));

    controls().add(new Label, record("Label6", 77, 479, 57, 20, lockLeftTop, 51));
    designLabel(Label6(), QStringLiteral("When"));

    controls().add(new PushButton, record("PushButtonSave", 602, 480, 80, 20, lockRightBottom, 52));
    designButton(PushButtonSave(), QStringLiteral("Save"));
    bindEvent(PushButtonSave(), &PushButton::Action, this, &ContainerProducer::PushButtonSave_Action);

    controls().add(new Label, record("LabelCurrentTime", 0, 21, 100, 20, lockLeftTop, 53));
    designLabel(LabelCurrentTime(), QStringLiteral("Current Time:"), true);

    controls().add(new Label, record("LabelCurrentTime1", 112, 20, 100, 20, lockLeftTop, 54));
    designLabel(LabelCurrentTime1(), QStringLiteral("00:00:00"), false, true);

    controls().add(new Label, record("LabelTimeRemaining", 0, 85, 100, 20, lockLeftTop, 55));
    designLabel(LabelTimeRemaining(), QStringLiteral("Countdown:"), true);

    controls().add(new Label, record("LabelTimeRemaining1", 112, 85, 136, 20, lockLeftTop, 56));
    designLabel(LabelTimeRemaining1(), QStringLiteral("00:00:00"), false, true);

    controls().add(new Label, record("LabelEndTime", 0, 53, 100, 20, lockLeftTop, 57));
    designLabel(LabelEndTime(), QStringLiteral("End:"), true);

    controls().add(new PopupMenu, record("PopupMenuEndHour", 112, 53, 50, 20, lockLeftTop, 58));
    PopupMenuEndHour()->setInitialValue({});
    bindEvent(PopupMenuEndHour(), &PopupMenu::Open, this, &ContainerProducer::PopupMenuEndHour_Open);
    bindEvent(PopupMenuEndHour(), &PopupMenu::Change, this, &ContainerProducer::PopupMenuEndHour_Change);

    controls().add(new PopupMenu, record("PopupMenuEndMinute", 166, 53, 50, 20, lockLeftTop, 59));
    PopupMenuEndMinute()->setInitialValue({});
    bindEvent(PopupMenuEndMinute(), &PopupMenu::Open, this, &ContainerProducer::PopupMenuEndMinute_Open);
    bindEvent(PopupMenuEndMinute(), &PopupMenu::Change, this, &ContainerProducer::PopupMenuEndMinute_Change);

    controls().add(new PopupMenu, record("PopupMenuEndAMPM", 220, 53, 50, 20, lockLeftTop, 60));
    PopupMenuEndAMPM()->setInitialValue({});
    bindEvent(PopupMenuEndAMPM(), &PopupMenu::Open, this, &ContainerProducer::PopupMenuEndAMPM_Open);
    bindEvent(PopupMenuEndAMPM(), &PopupMenu::Change, this, &ContainerProducer::PopupMenuEndAMPM_Change);

    controls().add(new CheckBox, record("CheckBoxPreview", 308, 480, 100, 20, lockLeftBottom, 61));
    designCheckBox(CheckBoxPreview(), QStringLiteral("Preview"));
    bindEvent(CheckBoxPreview(), &CheckBox::Action, this, &ContainerProducer::CheckBoxPreview_Action);

    controls().add(new ContainerView, record("ContainerPreview", 308, 20, 472, 345, lockAll, 62));
    designDisplay(ContainerPreview());

    controls().applyTabOrder();
}

// Control accessors.

PushButton *ContainerProducer::PushButtonApply() const
{
    return controls().control<PushButton>(QStringLiteral("PushButtonApply"));
}

TextArea *ContainerProducer::TextAreaMessage() const
{
    return controls().control<TextArea>(QStringLiteral("TextAreaMessage"));
}

ContainerView *ContainerProducer::ContainerView1() const
{
    return controls().control<ContainerView>(QStringLiteral("ContainerView1"));
}

Label *ContainerProducer::LabelDisplaying() const
{
    return controls().control<Label>(QStringLiteral("LabelDisplaying"));
}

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
    return controls().control<RadioButton>(QStringLiteral("RadioButtonCountdown"), member);
}

Label *ContainerProducer::LabelMessageColor() const
{
    return controls().control<Label>(QStringLiteral("LabelMessageColor"));
}

PopupMenu *ContainerProducer::PopupMenu3() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenu3"));
}

PopupMenu *ContainerProducer::PopupMenuWarningColor() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenuWarningColor"));
}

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

PopupMenu *ContainerProducer::PopupMenuWarningFlashTime() const
{
    return controls().control<PopupMenu>(QStringLiteral("PopupMenuWarningFlashTime"));
}

Label *ContainerProducer::Label4() const
{
    return controls().control<Label>(QStringLiteral("Label4"));
}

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

CheckBox *ContainerProducer::CheckBoxPreview() const
{
    return controls().control<CheckBox>(QStringLiteral("CheckBoxPreview"));
}

ContainerView *ContainerProducer::ContainerPreview() const
{
    return controls().control<ContainerView>(QStringLiteral("ContainerPreview"));
}
