// The producer panel's warning options, Apply and stored settings.
#include "producer/ContainerProducer.h"

#include "display/ContainerView.h"
#include "settings/ApplicationIdentifier.h"
#include "settings/classPreferences.h"
#include "toolkit/exceptions.h"
#include "toolkit/msgbox.h"
#include "toolkit/text.h"

#include <functional>
#include <optional>
#include <variant>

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

// The stored settings.

using Producer = ContainerProducer;
using View = ContainerView;
using MenuAccessor = PopupMenu *(Producer::*)() const;

// How a stored value of type T sits in its control.
template <class T>
struct InControl
{
    // Sets the control from the stored value; gives the value the panel's
    // property and the mirror's field then take.
    std::function<T(Producer &, const T &)> restore;
    // The control's value as Save writes it.
    std::function<T(const Producer &)> current;
};

// A colour chooser: the first row of the stored name is selected, and the
// panel and the mirror take the name even when no row has it.
InControl<QString> rowNamed(MenuAccessor menu)
{
    return {[menu](Producer &panel, const QString &name) {
                selectRowNamed((panel.*menu)(), name);
                return name;
            },
            [menu](const Producer &panel) { return (panel.*menu)()->Text(); }};
}

// The format chooser: the stored index selects its row, and the panel and
// the mirror take the row then selected.
InControl<qint64> rowIndex(MenuAccessor menu)
{
    return {[menu](Producer &panel, qint64 index) {
                PopupMenu *chooser = (panel.*menu)();
                selectRowIndex(chooser, index);
                return qint64(chooser->ListIndex());
            },
            [menu](const Producer &panel) { return qint64((panel.*menu)()->ListIndex()); }};
}

// A minutes chooser: the stored index selects its row, and the mirror takes
// the minutes of the row then selected.
InControl<qint64> minutes(MenuAccessor menu)
{
    return {[menu](Producer &panel, qint64 index) {
                PopupMenu *chooser = (panel.*menu)();
                selectRowIndex(chooser, index);
                return minutesOf(chooser);
            },
            [menu](const Producer &panel) { return minutesOf((panel.*menu)()); }};
}

// One button of the clock-or-countdown pair.
InControl<bool> radioButton(qint64 index)
{
    return {[index](Producer &panel, bool on) {
                panel.RadioButtonCountdown(index)->setValue(on);
                return on;
            },
            [index](const Producer &panel) { return panel.RadioButtonCountdown(index)->Value(); }};
}

InControl<bool> checkBox(CheckBox *(Producer::*box)() const)
{
    return {[box](Producer &panel, bool on) {
                (panel.*box)()->setValue(on);
                return on;
            },
            [box](const Producer &panel) { return (panel.*box)()->Value(); }};
}

InControl<QString> text(TextArea *(Producer::*area)() const)
{
    return {[area](Producer &panel, const QString &text) {
                (panel.*area)()->setText(text);
                return text;
            },
            [area](const Producer &panel) { return (panel.*area)()->Text(); }};
}

template <class T>
struct Stored
{
    QLatin1String key;
    InControl<T> control;
    // The applied property; with none, Save writes what the control holds.
    T Producer::*property;
    T View::*mirrorField;
};

using StoredSetting = std::variant<Stored<QString>, Stored<bool>, Stored<qint64>>;

// Takes T from the control and the mirror's field alone, so that a setting
// without a property can pass nullptr.
template <class T>
struct NotDeduced
{
    using type = T;
};

template <class T>
StoredSetting stored(const char *key, InControl<T> control, typename NotDeduced<T Producer::*>::type property,
                     T View::*mirrorField)
{
    return Stored<T>{QLatin1String(key), std::move(control), property, mirrorField};
}

// The twelve settings in the order they are restored and saved. The first
// seven are applied settings, saved from the panel's properties; the
// warnings are saved from their controls as they stand, pending edits
// included.
const StoredSetting storedSettings[] = {
    stored("colorbackground", rowNamed(&Producer::PopupMenu2), &Producer::ColorBackground, &View::ColorBackground),
    stored("colormessage", rowNamed(&Producer::PopupMenu3), &Producer::ColorMessage, &View::ColorMessage),
    stored("colortime", rowNamed(&Producer::PopupMenu1), &Producer::ColorTime, &View::ColorTime),
    stored("displayingcountdown", radioButton(0), &Producer::DisplayingCountdown, &View::DisplayingCountdown),
    stored("displayingtime", radioButton(1), &Producer::DisplayingTime, &View::DisplayingTime),
    stored("format", rowIndex(&Producer::PopupMenuDisplayFormat), &Producer::format, &View::format),
    stored("message", text(&Producer::TextAreaMessage), &Producer::Message, &View::Message),
    stored("warningflash", checkBox(&Producer::CheckBoxWarningFlash), nullptr, &View::Flashing),
    stored("warningflashtime", minutes(&Producer::PopupMenuWarningFlashTime), nullptr, &View::warningflashingtime),
    stored("warningcolor", checkBox(&Producer::CheckBoxWarningColor), nullptr, &View::warning),
    stored("warningcolorcolor", rowNamed(&Producer::PopupMenuWarningColor), nullptr, &View::warningcolor),
    stored("warningcolortime", minutes(&Producer::PopupMenuWarningColorTime), nullptr, &View::warningcolortime),
};

// Every read passes the type's empty value as its default.
QString read(classPreferences &store, const QString &key, const QString &empty)
{
    return store.getStringValue(key, empty);
}

bool read(classPreferences &store, const QString &key, bool empty)
{
    return store.getBooleanValue(key, empty);
}

qint64 read(classPreferences &store, const QString &key, qint64 empty)
{
    return store.getIntegerValue(key, empty);
}

void write(classPreferences &store, const QString &key, const QString &value)
{
    store.setStringValue(key, value);
}

void write(classPreferences &store, const QString &key, bool value)
{
    store.setBooleanValue(key, value);
}

void write(classPreferences &store, const QString &key, qint64 value)
{
    store.setIntegerValue(key, value);
}

// The key's stored value, or none when it isn't stored.
template <class T>
std::optional<T> storedValue(const Stored<T> &setting, classPreferences &store)
{
    if (!store.hasKey(setting.key))
        return std::nullopt;
    return read(store, setting.key, T());
}

template <class T>
void restore(const Stored<T> &setting, const T &stored, Producer &panel, View &mirror)
{
    const T value = setting.control.restore(panel, stored);
    if (setting.property)
        panel.*setting.property = value;
    mirror.*setting.mirrorField = value;
}

template <class T>
void save(const Stored<T> &setting, classPreferences &store, const Producer &panel)
{
    write(store, setting.key, setting.property ? panel.*setting.property : setting.control.current(panel));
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

    // The time colour and the warning settings go to the mirror alone: the
    // preview took each of them from these same controls when they were
    // edited, and keeps them.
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
    for (const StoredSetting &entry : storedSettings) {
        std::visit(
            [&](const auto &stored) {
                const auto value = storedValue(stored, store);
                // A box the store showed may have let a tick end the guard.
                setting = true;
                // A key that isn't stored leaves its control, property and
                // field as they are.
                if (value)
                    restore(stored, *value, *this, *mirror);
            },
            entry);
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
    // All twelve or none: a Save cut short must not leave a set that nobody
    // saved, such as neither the clock nor the countdown chosen.
    const std::optional<QString> notSaved = store.writeTogether([&] {
        for (const StoredSetting &entry : storedSettings)
            std::visit([&](const auto &stored) { save(stored, store, *this); }, entry);
    });
    if (notSaved)
        MsgBox(QStringLiteral("The settings were not saved in %1: %2").arg(store.fileName(), *notSaved));
}
