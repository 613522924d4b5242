#pragma once

#include "countdown/CountdownEngine.h"
#include "toolkit/containercontrol.h"
#include "toolkit/date.h"

#include <functional>
#include <memory>

class ContainerView;
class classPreferences;

// The operator's console: the applied settings and the clock state in
// public properties, every control the operator works with, the live mirror
// of the Presenter window and the preview of pending edits.
class ContainerProducer : public ContainerControl
{
    Q_OBJECT
public:
    explicit ContainerProducer(QWidget *parent = nullptr);
    ~ContainerProducer() override;

    // Properties, with their class defaults.
    QString Message = QStringLiteral("Your Message Goes Here");
    QString ColorBackground;
    QString ColorTime = QStringLiteral("&cffffff");
    qint64 Countdown = 0;
    bool DisplayingCountdown = true;
    bool DisplayingMessage = true;
    bool DisplayingTime = false;
    DatePtr TimeCurrent;
    DatePtr TimeStart;
    DatePtr TimeStop;
    QString CountdownText;
    QString CountdownText1;
    QString ColorMessage = QStringLiteral("&cffffff");
    bool setting = true;
    DatePtr tempTimeStop;
    bool Flashing = false;
    qint64 format = CountdownEngine::FormatHoursMinutes;
    qint64 tempformat = CountdownEngine::FormatHoursMinutes;
    std::shared_ptr<classPreferences> Preferences;
    bool HasUnchecked = false;

    // Apply's one way up to the Presenter window, which stands a layer above
    // this panel: the Producer window sets it when it makes the panel. It has
    // that window copy the live mirror (its Update) and gives the window's
    // display panel.
    std::function<ContainerView *()> updatePresenter;

    // Construction steps.
    void Layout();
    void CreateControls();

    // Control accessors: each looks its control up by name on every call.
    PushButton *PushButtonApply() const;
    TextArea *TextAreaMessage() const;
    ContainerView *ContainerView1() const;
    Label *LabelDisplaying() const;
    PopupMenu *PopupMenu1() const;
    Label *LabelTextColor() const;
    Label *LabelTextColor1() const;
    PopupMenu *PopupMenu2() const;
    Label *LabelBackgroundColor() const;
    Label *LabelMessage() const;
    RadioButton *RadioButtonCountdown(qint64 index) const;
    Label *LabelMessageColor() const;
    PopupMenu *PopupMenu3() const;
    PopupMenu *PopupMenuWarningColor() const;
    CheckBox *CheckBoxWarningColor() const;
    CheckBox *CheckBoxWarningFlash() const;
    Label *Label3() const;
    PopupMenu *PopupMenuWarningFlashTime() const;
    Label *Label4() const;
    PopupMenu *PopupMenuDisplayFormat() const;
    Label *LabelDisplaying1() const;
    PopupMenu *PopupMenuWarningColorTime() const;
    Label *Label5() const;
    Label *Label6() const;
    PushButton *PushButtonSave() const;
    Label *LabelCurrentTime() const;
    Label *LabelCurrentTime1() const;
    Label *LabelTimeRemaining() const;
    Label *LabelTimeRemaining1() const;
    Label *LabelEndTime() const;
    PopupMenu *PopupMenuEndHour() const;
    PopupMenu *PopupMenuEndMinute() const;
    PopupMenu *PopupMenuEndAMPM() const;
    CheckBox *CheckBoxPreview() const;
    ContainerView *ContainerPreview() const;

    // Control event handlers.
    void PushButtonApply_Action(PushButton *button);
    void TextAreaMessage_TextChange(TextArea *area);
    void PopupMenu1_Open(PopupMenu *menu);
    void PopupMenu1_Change(PopupMenu *menu);
    void PopupMenu2_Open(PopupMenu *menu);
    void PopupMenu2_Change(PopupMenu *menu);
    void RadioButtonCountdown_Action(RadioButton *button);
    void PopupMenu3_Open(PopupMenu *menu);
    void PopupMenu3_Change(PopupMenu *menu);
    void PopupMenuWarningColor_Open(PopupMenu *menu);
    void PopupMenuWarningColor_Change(PopupMenu *menu);
    void CheckBoxWarningColor_Action(CheckBox *box);
    void CheckBoxWarningFlash_Action(CheckBox *box);
    void PopupMenuWarningFlashTime_Open(PopupMenu *menu);
    void PopupMenuWarningFlashTime_Change(PopupMenu *menu);
    void PopupMenuDisplayFormat_Open(PopupMenu *menu);
    void PopupMenuDisplayFormat_Change(PopupMenu *menu);
    void PopupMenuWarningColorTime_Open(PopupMenu *menu);
    void PopupMenuWarningColorTime_Change(PopupMenu *menu);
    void PushButtonSave_Action(PushButton *button);
    void PopupMenuEndHour_Open(PopupMenu *menu);
    void PopupMenuEndHour_Change(PopupMenu *menu);
    void PopupMenuEndMinute_Open(PopupMenu *menu);
    void PopupMenuEndMinute_Change(PopupMenu *menu);
    void PopupMenuEndAMPM_Open(PopupMenu *menu);
    void PopupMenuEndAMPM_Change(PopupMenu *menu);
    void CheckBoxPreview_Action(CheckBox *box);

    // The panel's Open event: default end time, stored settings, preview.
    void Event_Open() override;
    // The once-a-second refresh.
    void TimeRefresh();
    // Apply.
    void UpdateSettings();
    // Save.
    void SaveSettings();

    // The end time chosen in the three end-time choosers, on the current day;
    // while they show the default end time the panel opened with, that one,
    // even past midnight.
    DatePtr EndTimeFromPopups() const;

private:
    // Ticks Preview for the first pending edit after an Apply.
    void previewAutoCheck();
    // The steps of the Open event, in their order.
    void openDefaultEndTime();
    void openStoredSettings();
    void openPreview();

    // The default end time the panel opened with.
    DatePtr m_openingEndTime;
};
