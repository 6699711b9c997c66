/*
 * Keeps one current preset together with its list and slot, and turns taps, edits and pastes into
 * changes of them. A tap on an unselected button stores the selection, reads a fresh preset from
 * the store and tells the delegate; a tap on the selected custom button hands the shared current
 * preset to the edit panel instead. The panel's reports come back through
 * presetEditMenuDidChangePresetData, which saves a custom slot, refreshes its label and passes the
 * report on. Copy and Paste act on the slot recorded in pasteBoardState_, which need not be the
 * current one, so showCopPasteMenu has to run before them.
 */
#include "Classes/Presets/PresetMenu.h"

#include "Classes/AppSettings.h"
#include "Classes/Presets/PresetPasteString.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "JtGui/JtGui.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/SettingsSaving.h"

namespace vx {

namespace {

constexpr const char* kPasteRefusedMessage =
    "The clipboard does not hold a style that can be pasted.";

// Never gives null: when the store has nothing to hand out, a default VerbaluxPreset takes its
// place, so callers use the result unchecked.
std::shared_ptr<vx::PresetData> readSlot(int index, bool custom) {
  std::unique_ptr<vx::PresetData> p = custom ? vx::PresetData::customPresetWithIndex(index)
                                             : vx::PresetData::presetWithIndex(index);
  if (!p) p = std::make_unique<vx::VerbaluxPreset>();
  return std::shared_ptr<vx::PresetData>(std::move(p));
}

// Stored values from older or damaged settings read as slot 0 of the built-in list.
int storedInteger(const char* key, int limit) {
  // The range is tested on the 64-bit value, before the cast, so that a huge stored number cannot
  // wrap into a valid slot. With a limit of 8, 7 stays 7, while 8 and -1 both give 0.
  const std::int64_t v = vx::UserDefaults::standard().integerForKey(key);
  return v >= 0 && v < limit ? static_cast<int>(v) : 0;
}

void showRefusal(const std::string& message) {
  auto alert = std::make_shared<vx::AlertView>("", message, nullptr, "Ok");
  alert->show();
}

}  // namespace

PresetMenu::PresetMenu() : MenuView(kFrame) {
  tabPresets_ = buttonWithStyle(1, "PRESET STYLES");
  tabCustom_ = buttonWithStyle(1, "CUSTOM STYLES");
  // The shift is the first tab's width less 5, which makes the two tabs overlap by 5.
  tabCustom_->setFrame(tabCustom_->frame().offsetBy(tabPresets_->frame().w - 5, 0));
  for (JtButton* tab : {tabPresets_.get(), tabCustom_.get()})
    tab->setAccessibilityRole(AccessibilityRole::Tab);
  for (JtButton* tab : {tabPresets_.get(), tabCustom_.get()})
    tab->addTarget(this, &PresetMenu::setActiveTab, vx::ControlEvent::TouchUpInside);
  for (int i = 0; i < kSlotCount; i++) {
    presetButtons_[i] = presetButtonWithIndex(i, false);
    customPresetButtons_[i] = presetButtonWithIndex(i, true);
  }
  // Restoring comes first, because the tab to show and the button to mark both depend on it. The
  // button is marked directly; going through onPresetButton would write the selection back to the
  // settings.
  restoreSelection();
  setActiveTab(currentIsCustom_ ? tabCustom_.get() : tabPresets_.get());
  buttonForSlot(currentIndex_, currentIsCustom_)->setSelected(true);
}

PresetMenu::~PresetMenu() {
  // The shared edit menu and the edit panel may outlive this object, and both hold a plain pointer
  // to it, so both are detached here.
  vx::EditMenu::shared().clientDestroyed(this);
  setPresetEditMenu(nullptr);
}

std::shared_ptr<JtButton> PresetMenu::presetButtonWithIndex(int index, bool custom) {
  auto b = buttonWithStyle(3, vx::ImageRef{}, {0, 0}, std::string("name"), {0, 28});
  // Four columns 76 apart and two rows 74 apart. Index 5 is column 1, row 1, and lands at x = 85,
  // y = 125.
  b->setFrame({(index % 4) * 76.0f + 9, (index / 4) * 74.0f + 51, 74, 74});
  // The tag is the slot number and is the same in both lists; handlers find out the list by
  // comparing the button's address with customPresetButtons_.
  b->setTag(index);
  if (custom) {
    b->iconView()->setImage(vx::imageNamed("custom"));
    if (vx::ImageRef mask = vx::imageNamed("icon_tap_to_edit_g"))
      b->extraSelectedView()->setImage(JtGui::iconWithAlphaMask(
          *mask, iconColorForStyle(3), iconShadowOffsetForStyle(3), iconShadowColorForStyle(3)));
    b->setExtraSelectedViewOffset({0, -5});
  } else {
    b->iconView()->setImage(vx::imageNamed("preset_0" + std::to_string(index)));
  }
  b->setIconViewOffset({0, -7});
  b->addTarget(this, &PresetMenu::onPresetButton, vx::ControlEvent::TouchUpInside);
  auto press = std::make_shared<vx::LongPressGestureRecognizer>();
  press->addTarget(this, &PresetMenu::showCopPasteMenu);
  b->addGestureRecognizer(press);
  b->textLabel()->setText(readSlot(index, custom)->name());
  return b;
}

void PresetMenu::restoreSelection() {
  currentIndex_ = storedInteger(vx::kPresetMenuCurrentIndexKey, kSlotCount);
  // With a limit of 2 only 0 and 1 pass, so a damaged tab number selects the built-in list.
  currentIsCustom_ = storedInteger(vx::kPresetMenuActiveTabKey, 2) == 1;
  currentPresetData_ = readSlot(currentIndex_, currentIsCustom_);
}

void PresetMenu::setCurrentPresetData(std::shared_ptr<vx::PresetData> preset) {
  currentPresetData_ = std::move(preset);
}

vx::VerbaluxPreset* PresetMenu::currentVerbaluxPreset() const {
  return dynamic_cast<vx::VerbaluxPreset*>(currentPresetData_.get());
}

void PresetMenu::setPresetEditMenu(std::shared_ptr<PresetEditMenu> editMenu) {
  if (editMenu == presetEditMenu_) return;
  // The old panel is detached before the new one is stored, or it would keep calling this menu
  // while held elsewhere. Its delegate is cleared only if it is still this menu, which spares one
  // that was set since. A null argument just detaches.
  if (presetEditMenu_) {
    presetEditMenu_->bClose()->removeTarget(this);
    if (presetEditMenu_->delegate() == this) presetEditMenu_->setDelegate(nullptr);
  }
  presetEditMenu_ = std::move(editMenu);
  if (!presetEditMenu_) return;
  presetEditMenu_->bClose()->addTarget(this, &PresetMenu::onButtonPresetEditClose,
                                       vx::ControlEvent::TouchUpInside);
  presetEditMenu_->setDelegate(this);
}

void PresetMenu::setActiveTab(JtButton* tab) {
  const bool custom = tab == tabCustom_.get();
  tabPresets_->setSelected(!custom);
  tabCustom_->setSelected(custom);
  for (int i = 0; i < kSlotCount; i++) {
    presetButtons_[i]->removeFromSuperview();
    customPresetButtons_[i]->removeFromSuperview();
    addSubview(custom ? customPresetButtons_[i] : presetButtons_[i]);
  }
  // The active tab overlaps the other one.
  addSubview(custom ? tabPresets_ : tabCustom_);
  addSubview(custom ? tabCustom_ : tabPresets_);
  // Added last, so that the close button lies above the buttons and both tabs.
  addSubview(bClose());
}

void PresetMenu::onPresetButton(JtButton* button) {
  const int index = button->tag();
  const bool custom = button == customPresetButtons_[index].get();
  if (button->isSelected()) {
    if (custom && presetEditMenu_) {
      // setPresetData reports back to this menu before it returns, so the flag has to be up for
      // exactly this call. The panel receives the current object itself, and its edits therefore
      // need no copying back.
      openingEditMenu_ = true;
      presetEditMenu_->setPresetData(currentPresetData_);
      openingEditMenu_ = false;
      presetEditMenu_->show();
    }
    // A selected built-in button ends here without any effect; the edit panel opens for custom
    // slots only.
    return;
  }
  // Both lists are cleared, since the selected button may be on the tab that is not showing.
  for (int i = 0; i < kSlotCount; i++) {
    presetButtons_[i]->setSelected(false);
    customPresetButtons_[i]->setSelected(false);
  }
  button->setSelected(true);
  selectSlot(index, custom);
}

void PresetMenu::selectSlot(int index, bool custom) {
  // Has to happen before readSlot replaces the preset below. The preset carries its own slot and
  // list, so it is saved there whatever is selected next.
  if (custom) writeBackCurrentPreset();
  writeSelection(index, custom);
  currentIndex_ = index;
  currentIsCustom_ = custom;
  currentPresetData_ = readSlot(index, custom);
  // Told last, when index, list and preset agree, so that the delegate can ask this menu for any
  // of them.
  if (delegate_) delegate_->presetMenuDidSelectPresetData(currentPresetData_);
}

void PresetMenu::writeSelection(int index, bool custom) {
  vx::UserDefaults& defaults = vx::UserDefaults::standard();
  defaults.setObject(vx::kPresetMenuActiveTabKey, vx::Value(std::int64_t{custom ? 1 : 0}));
  defaults.setObject(vx::kPresetMenuCurrentIndexKey, vx::Value(std::int64_t{index}));
  // One flush after both values, so that list and slot are written together.
  vx::synchronizeOrTellUser(defaults);
}

void PresetMenu::writeBackCurrentPreset() {
  if (currentPresetData_) currentPresetData_->savePresetToDisk();
}

JtButton* PresetMenu::buttonForSlot(int index, bool custom) const {
  return (custom ? customPresetButtons_ : presetButtons_)[index].get();
}

void PresetMenu::presetEditMenuDidChangePresetData(const std::shared_ptr<vx::PresetData>& preset,
                                                   const std::optional<std::string>& info) {
  currentPresetData_ = preset;
  // Every edit is stored at once, so that a crash or a kill loses nothing; opening the panel
  // reports too, but is no edit and writes nothing.
  if (currentIsCustom_ && !openingEditMenu_) writeBackCurrentPreset();
  // The label is refreshed after each report because an edit may have changed the name. The preset
  // is used unchecked, so a report must always bring one.
  buttonForSlot(currentIndex_, currentIsCustom_)->textLabel()->setText(preset->name());
  if (delegate_) delegate_->presetMenuDidChangePresetData(preset, info);
}

void PresetMenu::onButtonPresetEditClose(vx::Control* /*sender*/) {
  writeBackCurrentPreset();
  if (presetEditMenu_) presetEditMenu_->hide();
}

void PresetMenu::showCopPasteMenu(vx::GestureRecognizer* recognizer) {
  // Only the start of a press counts, so that one press opens the menu once.
  if (recognizer->state() != vx::GestureState::Began) return;
  auto* button = dynamic_cast<JtButton*>(recognizer->view());
  if (!button) return;
  const int index = button->tag();
  const bool custom = button == customPresetButtons_[index].get();
  // Cleared as a whole, so that nothing remains from an earlier press, and filled before showFor,
  // because canPerformEditCommand answers from it.
  pasteBoardState_ = {};
  pasteBoardState_.canCopy = true;
  // This only says that the clipboard holds some text; whether it is a preset string is found out
  // in paste().
  pasteBoardState_.canPaste = custom && vx::Pasteboard::general().containsString();
  pasteBoardState_.isCustom = custom;
  pasteBoardState_.index = static_cast<uint16_t>(index);
  vx::EditMenu::shared().showFor(this, button, button->bounds());
}

bool PresetMenu::canPerformEditCommand(vx::EditCommand command) {
  switch (command) {
    case vx::EditCommand::Copy:
      return pasteBoardState_.canCopy;
    case vx::EditCommand::Paste:
      return pasteBoardState_.canPaste;
  }
  return false;
}

void PresetMenu::performEditCommand(vx::EditCommand command) {
  if (command == vx::EditCommand::Copy) copy();
  if (command == vx::EditCommand::Paste) paste();
}

void PresetMenu::copy() {
  if (!pasteBoardState_.canCopy) return;
  const int index = pasteBoardState_.index;
  const bool custom = pasteBoardState_.isCustom;
  // The current slot may hold edits that are newer than its stored string.
  const bool current = custom == currentIsCustom_ && index == currentIndex_;
  const std::shared_ptr<vx::PresetData> preset =
      current ? currentPresetData_ : readSlot(index, custom);
  vx::Pasteboard::general().setString(preset->presetAsUrlString());
}

void PresetMenu::paste() {
  if (!pasteBoardState_.canPaste || !pasteBoardState_.isCustom) return;
  const int index = pasteBoardState_.index;
  const std::string text =
      vx::PresetPasteStringNormalized(vx::Pasteboard::general().string().value_or(""));
  // Both tests come before any change: the id must be this application's, and a trial preset,
  // thrown away at once, must build from the text. A clipboard emptied since the menu opened takes
  // the same path as an empty text.
  if (vx::PresetPasteStringId(text) != vx::PresetData::presetDataId() ||
      !vx::PresetData::createPresetFromUrlString(text)) {
    showRefusal(kPasteRefusedMessage);
    return;
  }
  const bool current = currentIsCustom_ && index == currentIndex_;
  // For the current slot the text is read into the current object itself, which the edit panel and
  // the delegate may also hold; a fresh object would leave them with the old style.
  std::shared_ptr<vx::PresetData> target = current ? currentPresetData_ : readSlot(index, true);
  target->setPresetFromUrlString(text);
  // For another slot the save has to precede the selection at the end, which reads that slot from
  // the store again.
  target->savePresetToDisk();
  customPresetButtons_[index]->textLabel()->setText(target->name());
  if (current) {
    if (presetEditMenu_ && presetEditMenu_->presetData() == target)
      presetEditMenu_->updateGuiFromPreset();
    // The font info is sent with every paste over the current slot, without comparing fonts, so
    // that the words are drawn anew.
    if (delegate_)
      delegate_->presetMenuDidChangePresetData(target, vx::VerbaluxPreset::kChangedFontInfo);
    return;
  }
  // Pasting a style into another slot shows it at once, as a tap on the slot would.
  onPresetButton(customPresetButtons_[index].get());
}

}  // namespace vx
