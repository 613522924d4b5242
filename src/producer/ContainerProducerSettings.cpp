// The producer panel's warning options, Apply and stored settings.
#include "producer/ContainerProducer.h"

void ContainerProducer::CheckBoxWarningColor_Action(CheckBox *) {}
void ContainerProducer::CheckBoxWarningFlash_Action(CheckBox *) {}
void ContainerProducer::PopupMenuWarningFlashTime_Open(PopupMenu *) {}
void ContainerProducer::PopupMenuWarningFlashTime_Change(PopupMenu *) {}
void ContainerProducer::PopupMenuWarningColorTime_Open(PopupMenu *) {}
void ContainerProducer::PopupMenuWarningColorTime_Change(PopupMenu *) {}
void ContainerProducer::PushButtonApply_Action(PushButton *) {}
void ContainerProducer::UpdateSettings() {}
void ContainerProducer::PushButtonSave_Action(PushButton *) {}
void ContainerProducer::SaveSettings() {}
void ContainerProducer::openStoredSettings() {}
