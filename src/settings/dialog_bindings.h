#pragma once

// The settings dialog's check boxes and radio groups, each bound once: the control's id, the
// model's field that holds its state and the settings row it is read from and written to. The
// model reads and writes the settings through these rows, and the Win32 view takes clicks into
// the model and shows the model's state through them. The thirteen effect boxes are bound as one
// range (kIdEffect1 + i, effects[i], effect1 + i).

#include <span>

#include "settings/saver_settings.h"
#include "settings/settings_dialog_model.h"

namespace glimm {

struct CheckBinding {
  int id;
  bool SettingsDialogModel::*field;
  const char16_t* key;  // the settings row; nullptr for a box that is no setting (the music sort)
  // What a click does; nullptr: the field takes the box's new state.
  void (SettingsDialogModel::*clicked)(bool checked) = nullptr;
};

struct RadioBinding {
  int groupId;  // its items have the ids groupId + 1 ... groupId + RadioItemCount(groupId)
  int SettingsDialogModel::*field;
  const char16_t* key;
  // What choosing an item does; nullptr: the field takes the item's index.
  void (SettingsDialogModel::*chosen)(int index) = nullptr;
  // The item shown for a stored value that names none (-1: none is shown).
  int unknownAs = -1;
};

std::span<const CheckBinding> DialogCheckBindings();
std::span<const RadioBinding> DialogRadioBindings();
// The binding of a check box id, or of a radio item's id (with the item's index); null if none.
const CheckBinding* FindCheckBinding(int id);
const RadioBinding* FindRadioBinding(int itemId, int* index);

// A click that leaves the box `checked`, or the choice of item `index`, as the model takes it.
void ClickCheck(SettingsDialogModel& model, const CheckBinding& binding, bool checked);
void ChooseRadio(SettingsDialogModel& model, const RadioBinding& binding, int index);

// The bound fields from settings (non-zero is checked) and back (1 or 0, the index).
void ReadBoundControls(const SaverSettings& settings, SettingsDialogModel& model);
void WriteBoundControls(const SettingsDialogModel& model, SaverSettings& settings);

}  // namespace glimm
