// The producer panel's warning options, Apply and stored settings.
#include "producer/ContainerProducer.h"

#include "display/ContainerView.h"
#include "settings/ApplicationIdentifier.h"
#include "settings/classPreferences.h"
#include "toolkit/exceptions.h"
#include "toolkit/msgbox.h"
#include "toolkit/text.h"

namespace {

// The minutes of a threshold chooser: its row text read as a number.
qint64 minutesOf(const PopupMenu *menu)
{
    return truncToInt64(Val(menu->Text()));
}

// Rows "1" to "30" follow the design row "0", so a row's index is its
// minutes.
void fillMinuteRows(PopupMenu *menu)
{
    static const char *const rows[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                       "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
                                       "21", "22", "23", "24", "25", "26", "27", "28", "29", "30"};
    for (const char *row : rows)
        menu->AddRow(QLatin1String(row));
    menu->setListIndex(4);
}

// Selects the first row whose text equals the stored one; with none, the
// chooser keeps its row.
void selectRowNamed(PopupMenu *menu, const QString &text)
{
    for (int i = 0; i < menu->ListCount(); ++i) {
        if (textEquals(menu->List(i), text)) {
            menu->setListIndex(i);
            return;
        }
    }
}

// A stored row index that the chooser doesn't have is ignored.
void selectRowIndex(PopupMenu *menu, qint64 index)
{
    if (index >= 0 && index < menu->ListCount())
        menu->setListIndex(int(index));
}

} // namespace

void ContainerProducer::PopupMenuWarningColorTime_Open(PopupMenu *menu)
{
    fillMinuteRows(menu);
}

void ContainerProducer::PopupMenuWarningFlashTime_Open(PopupMenu *menu)
{
    fillMinuteRows(menu);
}

void ContainerProducer::PopupMenuWarningColorTime_Change(PopupMenu *menu)
{
    previewAutoCheck();
    ContainerView *preview = ContainerPreview();
    preview->warningcolortime = minutesOf(menu);
    preview->TimeRefresh();
}

void ContainerProducer::PopupMenuWarningFlashTime_Change(PopupMenu *menu)
{
    previewAutoCheck();
    ContainerView *preview = ContainerPreview();
    preview->warningflashingtime = minutesOf(menu);
    // A flash edit starts from the shown phase.
    preview->timeVisible = true;
    preview->TimeRefresh();
}

void ContainerProducer::CheckBoxWarningColor_Action(CheckBox *box)
{
    previewAutoCheck();
    ContainerView *preview = ContainerPreview();
    preview->warning = box->Value();
    preview->TimeRefresh();
}

void ContainerProducer::CheckBoxWarningFlash_Action(CheckBox *box)
{
    previewAutoCheck();
    ContainerView *preview = ContainerPreview();
    preview->Flashing = box->Value();
    preview->timeVisible = true;
    preview->TimeRefresh();
}

void ContainerProducer::PushButtonApply_Action(PushButton *)
{
    UpdateSettings();
}

void ContainerProducer::UpdateSettings()
{
    setting = true;
    ColorTime = PopupMenu1()->Text();
    ColorBackground = PopupMenu2()->Text();
    ColorMessage = PopupMenu3()->Text();
    format = PopupMenuDisplayFormat()->ListIndex();
    DisplayingCountdown = RadioButtonCountdown(0)->Value();
    DisplayingTime = RadioButtonCountdown(1)->Value();
    Message = TextAreaMessage()->Text();
    TimeStop = EndTimeFromPopups();
    tempTimeStop = TimeStop;
    TimeRefresh();

    ContainerView *mirror = ContainerView1();
    if (CheckBoxWarningFlash()->Value()) {
        mirror->warningflashingtime = minutesOf(PopupMenuWarningFlashTime());
        Flashing = true;
    } else {
        Flashing = false;
    }
    mirror->ColorTime = ColorTime;
    if (CheckBoxWarningColor()->Value()) {
        mirror->warning = true;
        mirror->warningcolor = PopupMenuWarningColor()->Text();
        mirror->warningcolortime = minutesOf(PopupMenuWarningColorTime());
    } else {
        mirror->warning = false;
    }
    mirror->timeVisible = true;

    const auto takeApplied = [this](ContainerView *view) {
        view->ColorMessage = ColorMessage;
        view->ColorBackground = ColorBackground;
        view->DisplayingCountdown = DisplayingCountdown;
        view->DisplayingMessage = DisplayingMessage;
        view->DisplayingTime = DisplayingTime;
        view->Message = Message;
        view->TimeStop = TimeStop;
        view->Countdown = Countdown;
        view->Flashing = Flashing;
        view->format = format;
    };
    takeApplied(mirror);
    ContainerView *preview = ContainerPreview();
    preview->timeVisible = true;
    takeApplied(preview);

    mirror->TimeRefresh();
    preview->TimeRefresh();

    if (!updatePresenter)
        throw NilObjectException(QStringLiteral("The panel has no way to the Presenter window"));
    ContainerView *presented = updatePresenter();
    presented->timeVisible = true;
    presented->CanvasTime()->Refresh(true);

    setting = false;
    CheckBoxPreview()->setValue(false);
    HasUnchecked = false;
}

void ContainerProducer::openStoredSettings()
{
    Preferences = std::make_shared<classPreferences>(applicationIdentifier());
    classPreferences &store = *Preferences;
    ContainerView *mirror = ContainerView1();

    if (store.hasKey(QStringLiteral("colorbackground"))) {
        const QString name = store.getStringValue(QStringLiteral("colorbackground"), QString());
        selectRowNamed(PopupMenu2(), name);
        ColorBackground = name;
        mirror->ColorBackground = name;
    }
    if (store.hasKey(QStringLiteral("colormessage"))) {
        const QString name = store.getStringValue(QStringLiteral("colormessage"), QString());
        selectRowNamed(PopupMenu3(), name);
        ColorMessage = name;
        mirror->ColorMessage = name;
    }
    if (store.hasKey(QStringLiteral("colortime"))) {
        const QString name = store.getStringValue(QStringLiteral("colortime"), QString());
        selectRowNamed(PopupMenu1(), name);
        ColorTime = name;
        mirror->ColorTime = name;
    }
    if (store.hasKey(QStringLiteral("displayingcountdown"))) {
        const bool on = store.getBooleanValue(QStringLiteral("displayingcountdown"), false);
        RadioButtonCountdown(0)->setValue(on);
        DisplayingCountdown = on;
        mirror->DisplayingCountdown = on;
    }
    if (store.hasKey(QStringLiteral("displayingtime"))) {
        const bool on = store.getBooleanValue(QStringLiteral("displayingtime"), false);
        RadioButtonCountdown(1)->setValue(on);
        DisplayingTime = on;
        mirror->DisplayingTime = on;
    }
    if (store.hasKey(QStringLiteral("format"))) {
        PopupMenu *chooser = PopupMenuDisplayFormat();
        selectRowIndex(chooser, store.getIntegerValue(QStringLiteral("format"), 0));
        format = chooser->ListIndex();
        mirror->format = format;
    }
    if (store.hasKey(QStringLiteral("message"))) {
        const QString text = store.getStringValue(QStringLiteral("message"), QString());
        TextAreaMessage()->setText(text);
        Message = text;
        mirror->Message = text;
    }
    if (store.hasKey(QStringLiteral("warningflash"))) {
        const bool on = store.getBooleanValue(QStringLiteral("warningflash"), false);
        CheckBoxWarningFlash()->setValue(on);
        mirror->Flashing = on;
    }
    if (store.hasKey(QStringLiteral("warningflashtime"))) {
        PopupMenu *chooser = PopupMenuWarningFlashTime();
        selectRowIndex(chooser, store.getIntegerValue(QStringLiteral("warningflashtime"), 0));
        mirror->warningflashingtime = minutesOf(chooser);
    }
    if (store.hasKey(QStringLiteral("warningcolor"))) {
        const bool on = store.getBooleanValue(QStringLiteral("warningcolor"), false);
        CheckBoxWarningColor()->setValue(on);
        mirror->warning = on;
    }
    if (store.hasKey(QStringLiteral("warningcolorcolor"))) {
        const QString name = store.getStringValue(QStringLiteral("warningcolorcolor"), QString());
        selectRowNamed(PopupMenuWarningColor(), name);
        mirror->warningcolor = name;
    }
    if (store.hasKey(QStringLiteral("warningcolortime"))) {
        PopupMenu *chooser = PopupMenuWarningColorTime();
        selectRowIndex(chooser, store.getIntegerValue(QStringLiteral("warningcolortime"), 0));
        mirror->warningcolortime = minutesOf(chooser);
    }
}

void ContainerProducer::PushButtonSave_Action(PushButton *)
{
    SaveSettings();
}

void ContainerProducer::SaveSettings()
{
    if (!Preferences)
        throw NilObjectException(QStringLiteral("There is no settings store"));
    classPreferences &store = *Preferences;
    // The store passes over some failed writes without a word; Save must not
    // look like it worked when it didn't.
    bool failedSilently = false;
    QString reason;
    const auto check = [&store, &failedSilently, &reason] {
        if (!failedSilently && store.lastWriteOutcome() == classPreferences::WriteOutcome::FailedSilently) {
            failedSilently = true;
            reason = store.lastWriteError();
        }
    };
    store.setStringValue(QStringLiteral("colorbackground"), ColorBackground);
    check();
    store.setStringValue(QStringLiteral("colormessage"), ColorMessage);
    check();
    store.setStringValue(QStringLiteral("colortime"), ColorTime);
    check();
    store.setBooleanValue(QStringLiteral("displayingcountdown"), DisplayingCountdown);
    check();
    store.setBooleanValue(QStringLiteral("displayingtime"), DisplayingTime);
    check();
    store.setIntegerValue(QStringLiteral("format"), format);
    check();
    store.setStringValue(QStringLiteral("message"), Message);
    check();
    store.setBooleanValue(QStringLiteral("warningflash"), CheckBoxWarningFlash()->Value());
    check();
    store.setIntegerValue(QStringLiteral("warningflashtime"), minutesOf(PopupMenuWarningFlashTime()));
    check();
    store.setBooleanValue(QStringLiteral("warningcolor"), CheckBoxWarningColor()->Value());
    check();
    store.setStringValue(QStringLiteral("warningcolorcolor"), PopupMenuWarningColor()->Text());
    check();
    store.setIntegerValue(QStringLiteral("warningcolortime"), minutesOf(PopupMenuWarningColorTime()));
    check();
    if (failedSilently)
        MsgBox(QStringLiteral("The settings were not saved in %1: %2").arg(store.fileName(), reason));
}
