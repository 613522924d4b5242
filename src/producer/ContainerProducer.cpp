#include "producer/ContainerProducer.h"

#include "countdown/CountdownEngine.h"
#include "display/ContainerView.h"
#include "toolkit/exceptions.h"
#include "toolkit/text.h"

using namespace CountdownEngine;

namespace {

// Where a parked display panel waits out of sight.
constexpr int parked = -10000;

const Date &need(const DatePtr &date, const char *name)
{
    if (!date)
        throw NilObjectException(QStringLiteral("%1 is not set").arg(QLatin1String(name)));
    return *date;
}

// Gives a flag back the value it had when the scope began, however the
// scope ends.
class KeepFlag
{
public:
    explicit KeepFlag(bool &flag) : m_flag(flag), m_found(flag) {}
    ~KeepFlag() { m_flag = m_found; }
    KeepFlag(const KeepFlag &) = delete;
    KeepFlag &operator=(const KeepFlag &) = delete;

private:
    bool &m_flag;
    const bool m_found;
};

void appendRows(PopupMenu *menu, std::initializer_list<const char *> rows)
{
    for (const char *row : rows)
        menu->AddRow(QLatin1String(row));
}

} // namespace

ContainerProducer::ContainerProducer(QWidget *parent) : ContainerControl(parent)
{
    Layout();
    CreateControls();
}

ContainerProducer::~ContainerProducer() = default;

void ContainerProducer::Layout()
{
    setDesignSize(800, 520);
    move(0, 0);
    setFocusPolicy(Qt::NoFocus);
    setBackColor(false);
    EraseBackground = true;
    DoubleBuffer = false;
}

// Preview switch and display edits.

void ContainerProducer::previewAutoCheck()
{
    if (!CheckBoxPreview()->Value() && !HasUnchecked && !setting)
        CheckBoxPreview()->setValue(true);
}

void ContainerProducer::CheckBoxPreview_Action(CheckBox *box)
{
    if (box->Value()) {
        if (ContainerView1()->Left() > parked) {
            ContainerPreview()->setLeft(ContainerView1()->Left());
            ContainerPreview()->setTop(ContainerView1()->Top());
            ContainerView1()->setLeft(parked);
            ContainerView1()->setTop(parked);
        }
    } else {
        if (ContainerPreview()->Left() > parked) {
            ContainerView1()->setLeft(ContainerPreview()->Left());
            ContainerView1()->setTop(ContainerPreview()->Top());
            ContainerPreview()->setLeft(parked);
            ContainerPreview()->setTop(parked);
        }
        HasUnchecked = true;
    }
    ContainerPreview()->CanvasTime()->Refresh(true);
}

void ContainerProducer::TextAreaMessage_TextChange(TextArea *area)
{
    previewAutoCheck();
    ContainerPreview()->Message = area->Text();
    ContainerPreview()->TimeRefresh();
}

void ContainerProducer::PopupMenu1_Open(PopupMenu *menu)
{
    appendRows(menu,
               {"Gray", "Black", "Red", "Yellow", "White", "Olive", "Purple", "Lime", "Aqua", "Fuschia", "Maroon"});
}

void ContainerProducer::PopupMenu1_Change(PopupMenu *menu)
{
    previewAutoCheck();
    ContainerPreview()->ColorTime = menu->Text();
    ContainerPreview()->TimeRefresh();
}

void ContainerProducer::PopupMenu2_Open(PopupMenu *menu)
{
    appendRows(menu,
               {"Gray", "White", "Red", "Yellow", "Blue", "Olive", "Purple", "Lime", "Aqua", "Fuschia", "Maroon"});
}

void ContainerProducer::PopupMenu2_Change(PopupMenu *menu)
{
    previewAutoCheck();
    ContainerPreview()->ColorBackground = menu->Text();
    ContainerPreview()->TimeRefresh();
}

void ContainerProducer::RadioButtonCountdown_Action(RadioButton *)
{
    previewAutoCheck();
    ContainerPreview()->DisplayingCountdown = RadioButtonCountdown(0)->Value();
    ContainerPreview()->DisplayingTime = RadioButtonCountdown(1)->Value();
    ContainerPreview()->TimeRefresh();
}

void ContainerProducer::PopupMenu3_Open(PopupMenu *menu)
{
    appendRows(menu,
               {"Gray", "Black", "Red", "Yellow", "Blue", "Olive", "Purple", "Lime", "Aqua", "Fuschia", "Maroon"});
}

void ContainerProducer::PopupMenu3_Change(PopupMenu *menu)
{
    previewAutoCheck();
    ContainerPreview()->ColorMessage = menu->Text();
    ContainerPreview()->TimeRefresh();
}

void ContainerProducer::PopupMenuWarningColor_Open(PopupMenu *menu)
{
    appendRows(menu,
               {"Gray", "Black", "White", "Yellow", "Blue", "Olive", "Purple", "Lime", "Aqua", "Fuschia", "Maroon"});
}

void ContainerProducer::PopupMenuWarningColor_Change(PopupMenu *menu)
{
    previewAutoCheck();
    ContainerPreview()->warningcolor = menu->Text();
    ContainerPreview()->TimeRefresh();
}

// Display-format chooser.

void ContainerProducer::PopupMenuDisplayFormat_Open(PopupMenu *menu)
{
    appendRows(menu, {"12 Min/12:00 PM", "12 Minutes/12:00 PM", "12:00:00"});
}

void ContainerProducer::PopupMenuDisplayFormat_Change(PopupMenu *)
{
    if (setting)
        return;
    tempformat = PopupMenuDisplayFormat()->ListIndex();
    const Date &now = need(TimeCurrent, "TimeCurrent");
    LabelCurrentTime1()->setText(currentTimeText(now, tempformat));

    const Date &end = need(tempTimeStop, "tempTimeStop");
    // A pending end time that has passed leaves the read-out as it was.
    if (!endHasPassed(now, end))
        LabelTimeRemaining1()->setText(countdownText(secondsAhead(now, end), tempformat, Words::Live));

    previewAutoCheck();
    ContainerPreview()->format = tempformat;
    // The read-out holds the pending countdown between ticks, the text it
    // kept included when the pending end has passed: the preview shows
    // just what the operator reads beside it.
    ContainerPreview()->CountdownText = LabelTimeRemaining1()->Text();
    ContainerPreview()->TimeRefresh();
}

// End-time choosers.

void ContainerProducer::PopupMenuEndHour_Open(PopupMenu *menu)
{
    for (int hour = 1; hour <= 12; ++hour)
        menu->AddRow(Str(hour));
}

void ContainerProducer::PopupMenuEndHour_Change(PopupMenu *)
{
    if (setting)
        return;
    tempTimeStop = EndTimeFromPopups();

    // Measured from the last clock tick, not from the present instant.
    const Date &now = need(TimeCurrent, "TimeCurrent");
    const Date &end = *tempTimeStop;
    if (!endHasPassed(now, end)) {
        const qint64 seconds = secondsAhead(now, end);
        ContainerPreview()->Countdown = seconds;
        LabelTimeRemaining1()->setText(endTimeReadOut(seconds, tempformat));
    }

    previewAutoCheck();
    ContainerPreview()->TimeStop = tempTimeStop;
    // Read back from the read-out, as the format chooser does.
    ContainerPreview()->CountdownText = LabelTimeRemaining1()->Text();
    ContainerPreview()->TimeRefresh();
}

void ContainerProducer::PopupMenuEndMinute_Open(PopupMenu *menu)
{
    for (int minute = 0; minute < 60; ++minute)
        menu->AddRow(twoDigits(minute));
}

void ContainerProducer::PopupMenuEndMinute_Change(PopupMenu *menu)
{
    PopupMenuEndHour_Change(menu);
}

void ContainerProducer::PopupMenuEndAMPM_Open(PopupMenu *menu)
{
    menu->AddRow(QStringLiteral("AM"));
    menu->AddRow(QStringLiteral("PM"));
}

void ContainerProducer::PopupMenuEndAMPM_Change(PopupMenu *menu)
{
    PopupMenuEndHour_Change(menu);
}

DatePtr ContainerProducer::EndTimeFromPopups() const
{
    const DatePtr now = Date::Now();
    const QString nowText = now->ToText();
    const QString datePart = nowText.left(nowText.indexOf(QLatin1Char(' ')));
    const QString hourText = PopupMenuEndHour()->Text();
    const QString halfDay = PopupMenuEndAMPM()->Text();
    QString time = hourText + QLatin1String(":") + PopupMenuEndMinute()->Text() + QLatin1String(":00");
    if (textEquals(halfDay, QStringLiteral("PM"))) {
        qint64 hour = IntegerFromText(hourText) + 12;
        if (hour == 24)
            hour = 12;
        time = Str(hour) + time.right(6);
    } else if (textEquals(halfDay, QStringLiteral("AM")) && hourText == QLatin1String("12")) {
        // Twelve in the morning is the hour after midnight.
        time = QStringLiteral("0") + time.right(6);
    }
    const DatePtr end = Date::FromText(datePart + QLatin1String(" ") + time);
    // Opened late in the evening, the default end time lies past midnight;
    // the choosers show its reading without its day. While they do, it keeps
    // its day: otherwise Apply, choosers untouched, would put the end almost
    // a day back.
    if (m_openingEndTime && end->SecondsFrom1970() < m_openingEndTime->SecondsFrom1970() &&
        end->Hour() == m_openingEndTime->Hour() && end->Minute() == m_openingEndTime->Minute())
        return m_openingEndTime;
    // On the night the clock goes back, the reading's second instant when
    // the first has passed, as the default end time counts it.
    if (end->SecondsFrom1970() < now->SecondsFrom1970()) {
        if (DatePtr later = end->LaterSameReading())
            return later;
    }
    return end;
}

// The once-a-second refresh.

void ContainerProducer::TimeRefresh()
{
    setting = true;
    tempformat = PopupMenuDisplayFormat()->ListIndex();
    const Date &now = need(TimeCurrent, "TimeCurrent");
    LabelCurrentTime1()->setText(currentTimeText(now, tempformat));

    const Date &stop = need(TimeStop, "TimeStop");
    Countdown = wholeSecondsBetween(stop, now);
    CountdownText = signedCountdownText(now, stop, format, Words::Live);

    const Date &pendingStop = need(tempTimeStop, "tempTimeStop");
    ContainerPreview()->Countdown = wholeSecondsBetween(pendingStop, now);
    LabelTimeRemaining1()->setText(signedCountdownText(now, pendingStop, tempformat, Words::ReadOut));

    ContainerView1()->TimeCurrent = TimeCurrent;
    ContainerPreview()->TimeCurrent = TimeCurrent;
    ContainerView1()->TimeStop = TimeStop;
    ContainerView1()->Countdown = Countdown;
    ContainerView1()->CountdownText = CountdownText;
    // The preview shows the read-out's text, so that the two never differ.
    ContainerPreview()->CountdownText = LabelTimeRemaining1()->Text().trimmed();

    ContainerView1()->TimeRefresh();
    ContainerPreview()->TimeRefresh();
    // A flag, not a count: every refresh ends the guard, whoever set it
    // before. The first tick ending the panel's opening guard is what lets
    // the operator's edits act at all; code that must stay guarded across a
    // refresh, or across a message box in which a tick can run, sets it
    // again afterwards.
    setting = false;
}

// Opening.

void ContainerProducer::Event_Open()
{
    // The restore sets controls, and only the guard keeps their handlers
    // from taking that for the user's edits. The store's message boxes run
    // the event loop, where a clock tick's refresh ends the guard, so the
    // restore sets it again after each read.
    const KeepFlag keep(setting);
    setting = true;
    openDefaultEndTime();
    openStoredSettings();
    openPreview();
}

void ContainerProducer::openDefaultEndTime()
{
    DateInterval ahead;
    ahead.Minutes = 44;
    const DatePtr later = *Date::Now() + ahead;
    DateInterval partOfMinute;
    partOfMinute.Seconds = later->Second();
    partOfMinute.Nanoseconds = later->Nanosecond();
    TimeStop = *later - partOfMinute;
    tempTimeStop = TimeStop;
    m_openingEndTime = TimeStop;
    TimeStart = Date::Now();

    // setting is still true, so the choosers' Change handlers stay quiet.
    const int hour = TimeStop->Hour();
    PopupMenuEndHour()->setListIndex((hour + 11) % 12);
    PopupMenuEndMinute()->setListIndex(TimeStop->Minute());
    PopupMenuEndAMPM()->setListIndex(hour / 12);
}

void ContainerProducer::openPreview()
{
    ContainerView *preview = ContainerPreview();
    const ContainerView *mirror = ContainerView1();
    preview->preview = true;
    preview->ColorBackground = mirror->ColorBackground;
    preview->ColorMessage = mirror->ColorMessage;
    preview->ColorTime = mirror->ColorTime;
    preview->DisplayingCountdown = mirror->DisplayingCountdown;
    preview->DisplayingTime = mirror->DisplayingTime;
    preview->format = mirror->format;
    preview->Message = mirror->Message;
    preview->Flashing = mirror->Flashing;
    preview->warning = mirror->warning;
    preview->warningcolor = mirror->warningcolor;
    preview->warningcolortime = mirror->warningcolortime;
    preview->setLeft(parked);
    preview->setTop(parked);
}
