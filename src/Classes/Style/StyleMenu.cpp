/*
 * Builds the style panel and keeps its controls and the current preset in step.
 * updateGuiFromPreset copies the preset's style into the controls; the change handlers copy the
 * style, overwrite the fields of their own half, store it back and report. A colour takes a
 * detour: a tapped swatch opens the picker, the picker's final choice is set on the swatch, and
 * the swatch's ValueChanged event then runs the change handler. Two separate mechanisms decide
 * what is visible: the active tab hides controls, while the background mode takes them out of the
 * view tree.
 */
#include "Classes/Style/StyleMenu.h"

#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "JtGui/JtGui.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

namespace vx {

namespace {

// Letting go inside or outside the control both end a touch, so a slider drag that finishes beyond
// the slider's frame is still handled.
vx::ControlEvents released() {
  return vx::ControlEvent::TouchUpInside | vx::ControlEvent::TouchUpOutside;
}

vx::ViewController* rootController() {
  if (!vx::Application::exists()) return nullptr;
  vx::Window* window = vx::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

// The swatches hold HSB while the style stores packed RGB, so colours are converted on each write
// and converted back in updateGuiFromPreset.
uint32_t packed(const ColorSelector& swatch) { return JtColorHsbToRgb(swatch.colorHsb()); }

}  // namespace

StyleMenu::StyleMenu() : PresetEditMenu(kFrame) {
  tabBg_ = makeTab("BACKGROUND");
  tabFg_ = makeTab("FOREGROUND");
  // The foreground tab starts 4 units before the background tab's right edge. Because of this
  // overlap the stacking order matters, and setActiveTab sets it again on each switch.
  tabFg_->setFrame(tabFg_->frame().offsetBy(tabBg_->frame().maxX() - 4, 0));

  bBgModeColor_ = buttonWithStyle(5, "Color");
  bBgModeColor_->setFrame({8, 55, 73, 37});
  bBgModeBlur_ = buttonWithStyle(7, "Image");
  bBgModeBlur_->setFrame({81, 55, 73, 37});
  for (JtButton* b : {bBgModeColor_.get(), bBgModeBlur_.get()}) {
    b->addTarget(this, &StyleMenu::onBgMode, vx::ControlEvent::TouchUpInside);
    addSubview(b->shared());
  }
  sBgBlur_ = makeSlider("Blur", {165, 56, 147, 36}, 0, 1);
  // This swatch covers x 8 to 155, the same strip as the shadows (8 to 77) and highlights (86 to
  // 155) swatches below it. showControlsForMode keeps either this one or that pair in the view
  // tree.
  cBgColor_ = makeSwatch({8, 102, 147, 36}, {1, 1, 0}, "Background Color");
  cBgShadows_ = makeSwatch({8, 102, 69, 36}, {1, 1, 0}, "Shadows");
  cBgHighlights_ = makeSwatch({86, 102, 69, 36}, {1, 1, 1}, "Highlights");
  sBgSaturation_ = makeSlider("Saturation", {165, 102, 147, 36}, 0, 2.5f);
  sBgBrightness_ = makeSlider("Brightness", {8, 148, 147, 36}, -0.5f, 0.5f);
  sBgContrast_ = makeSlider("Contrast", {165, 148, 147, 36}, 0.5f, 4);
  // Sliders report on release and not on ValueChanged, so a drag gives one edit at its end. This
  // is also why listenToSwatches has no sliders to detach.
  for (JtSlider* s :
       {sBgBlur_.get(), sBgSaturation_.get(), sBgBrightness_.get(), sBgContrast_.get()})
    s->addTarget(this, &StyleMenu::onBgChanged, released());

  cFgShadows_ = makeSwatch({8, 56, 69, 36}, {1, 1, 0}, "Shadows");
  cFgHighlights_ = makeSwatch({86, 56, 69, 36}, {1, 1, 1}, "Highlights");
  sFgSaturation_ = makeSlider("Saturation", {165, 56, 147, 36}, 0, 2.5f);
  sFgBrightness_ = makeSlider("Brightness", {8, 102, 147, 36}, -0.5f, 0.5f);
  sFgContrast_ = makeSlider("Contrast", {165, 102, 147, 36}, 0.5f, 4);
  sFgPadding_ = makeSlider("Padding", {8, 148, 147, 36}, 0, 4);
  sFgPadding_->setLabelFormatString("%.0f");
  sFgPadding_->setValue(sFgPadding_->value());
  for (JtSlider* s :
       {sFgSaturation_.get(), sFgBrightness_.get(), sFgContrast_.get(), sFgPadding_.get()})
    s->addTarget(this, &StyleMenu::onFgChanged, released());
  bFgFonts_ = buttonWithStyle(4, "Select Fonts");
  bFgFonts_->setFrame({165, 147, 147, 37});
  bFgFonts_->addTarget(this, &StyleMenu::onSelectFonts, vx::ControlEvent::TouchUpInside);
  addSubview(bFgFonts_);

  addSubview(bClose());
  // Must come after all controls are made, because setActiveTab dereferences each of them.
  setActiveTab(tabFg_.get());
}

StyleMenu::~StyleMenu() {
  // The picker may have other owners and outlive this menu. It is detached only while it still
  // points here, so that a delegate set by someone else is kept.
  if (colorPicker_ && colorPicker_->delegate() == this) colorPicker_->setDelegate(nullptr);
  // A font picker still on screen must not call back into a menu that is gone.
  if (fontPicker_ && fontPicker_->navigationItem().rightBarButtonItem())
    fontPicker_->navigationItem().rightBarButtonItem()->setAction(nullptr);
}

std::shared_ptr<JtButton> StyleMenu::makeTab(const std::string& text) {
  auto tab = buttonWithStyle(1, text, {0, 3});
  // These two tabs carry a larger label than the factory's.
  auto label = JtGui::labelWithText(text, vx::Font::systemFontOfSize(12), iconColorForStyle(1),
                                    static_cast<float>(int(iconShadowOffsetForStyle(1))),
                                    iconShadowColorForStyle(1));
  tab->setTextLabel(label);
  const vx::Rect f = tab->frame();
  // The tab's width follows its text: a label 80 wide gives a tab 132 wide.
  tab->setFrame({f.x, f.y, label->frame().w + 52, f.h});
  tab->addTarget(this, &StyleMenu::setActiveTab, vx::ControlEvent::TouchUpInside);
  addSubview(tab);
  return tab;
}

std::shared_ptr<ColorSelector> StyleMenu::makeSwatch(vx::Rect frame, JtColorHsb color,
                                                     const std::string& caption) {
  auto swatch = JtGui::colorSelectorWithFrame(frame, color);
  swatch->rgbHexView()->setText(caption);
  swatch->rgbHexView()->setHidden(false);
  // Opens the picker only. The ValueChanged handlers are attached by listenToSwatches, so a new
  // colour reaches the preset only after updateGuiFromPreset has run once with a preset.
  swatch->addTarget(this, &StyleMenu::onShowColorPicker, released());
  addSubview(swatch);
  return swatch;
}

std::shared_ptr<JtSlider> StyleMenu::makeSlider(const std::string& text, vx::Rect frame, float min,
                                                float max) {
  auto slider = sliderWithText(text);
  slider->setFrame(frame);
  slider->setMinValue(min);
  slider->setMaxValue(max);
  addSubview(slider);
  return slider;
}

std::vector<vx::View*> StyleMenu::blurModeControls() const {
  return {cBgShadows_.get(),  cBgHighlights_.get(), sBgBrightness_.get(),
          sBgContrast_.get(), sBgSaturation_.get(), sBgBlur_.get()};
}

std::vector<vx::View*> StyleMenu::foregroundControls() const {
  return {bFgFonts_.get(),      cFgShadows_.get(),  cFgHighlights_.get(), sFgSaturation_.get(),
          sFgBrightness_.get(), sFgContrast_.get(), sFgPadding_.get()};
}

// Null when there is no preset data or it is of another type; the handlers must test for that
// before they touch the style.
vx::VerbaluxPreset* StyleMenu::preset() const {
  return dynamic_cast<vx::VerbaluxPreset*>(presetData().get());
}

// Removing first in both cases keeps a repeated call with true from registering a handler twice.
void StyleMenu::listenToSwatches(bool listen) {
  for (ColorSelector* s : {cBgColor_.get(), cBgShadows_.get(), cBgHighlights_.get()}) {
    s->removeTarget(this, vx::ControlEvent::ValueChanged);
    if (listen) s->addTarget(this, &StyleMenu::onBgChanged, vx::ControlEvent::ValueChanged);
  }
  for (ColorSelector* s : {cFgShadows_.get(), cFgHighlights_.get()}) {
    s->removeTarget(this, vx::ControlEvent::ValueChanged);
    if (listen) s->addTarget(this, &StyleMenu::onFgChanged, vx::ControlEvent::ValueChanged);
  }
}

// Changes only which controls are in the view tree and leaves their hidden flags alone. A preset
// loaded while the foreground tab is active can therefore switch the mode without making
// background controls appear.
void StyleMenu::showControlsForMode(int32_t bgMode) {
  if (bgMode != 0 && bgMode != 1) return;  // an unknown mode leaves the controls as they are
  const bool blur = bgMode == 1;
  bBgModeColor_->setSelected(!blur);
  bBgModeBlur_->setSelected(blur);
  if (blur)
    cBgColor_->removeFromSuperview();
  else
    addSubview(cBgColor_);
  for (vx::View* v : blurModeControls()) {
    if (blur)
      addSubview(v->shared());
    else
      v->removeFromSuperview();
  }
  // Controls added above would otherwise lie over the close button, so it is added again last.
  addSubview(bClose());
}

void StyleMenu::updateGuiFromPreset() {
  vx::VerbaluxPreset* p = preset();
  if (!p) return;
  const JTStamperStyle& style = p->stamperStyle();
  // Without this, a ValueChanged from the first swatch set below would run onBgChanged while the
  // other controls still show the old preset, and write those old values into the new one.
  listenToSwatches(false);
  showControlsForMode(style.bgMode);
  cBgColor_->setColorHsb(JtColorHsbMakeFromRgbInt(static_cast<uint32_t>(style.bgRGB)));
  cBgShadows_->setColorHsb(JtColorHsbMakeFromRgbInt(style.bgAdj.rgbBlack));
  cBgHighlights_->setColorHsb(JtColorHsbMakeFromRgbInt(style.bgAdj.rgbWhite));
  cFgShadows_->setColorHsb(JtColorHsbMakeFromRgbInt(style.fgAdj.rgbBlack));
  cFgHighlights_->setColorHsb(JtColorHsbMakeFromRgbInt(style.fgAdj.rgbWhite));
  sBgBrightness_->setValue(style.bgAdj.brightness);
  sBgContrast_->setValue(style.bgAdj.contrast);
  sBgSaturation_->setValue(style.bgAdj.saturation);
  sBgBlur_->setValue(style.bgBlurAmount);
  sFgBrightness_->setValue(style.fgAdj.brightness);
  sFgContrast_->setValue(style.fgAdj.contrast);
  sFgSaturation_->setValue(style.fgAdj.saturation);
  sFgPadding_->setValue(static_cast<float>(style.stampsPadding));
  listenToSwatches(true);
}

// Any tab other than tabBg_ counts as the foreground. The solid colour swatch is hidden on its own
// below because blurModeControls leaves it out.
void StyleMenu::setActiveTab(JtButton* tab) {
  const bool bg = tab == tabBg_.get();
  tabBg_->setSelected(bg);
  tabFg_->setSelected(!bg);
  for (vx::View* v : blurModeControls()) v->setHidden(!bg);
  for (JtButton* b : {bBgModeColor_.get(), bBgModeBlur_.get()}) b->setHidden(!bg);
  cBgColor_->setHidden(!bg);
  for (vx::View* v : foregroundControls()) v->setHidden(bg);
  // The selected tab lies over the other one.
  addSubview(bg ? tabFg_ : tabBg_);
  addSubview(bg ? tabBg_ : tabFg_);
  addSubview(bClose());
}

void StyleMenu::onBgMode(JtButton* sender) {
  JtButton* other = sender == bBgModeColor_.get() ? bBgModeBlur_.get() : bBgModeColor_.get();
  sender->setSelected(true);
  other->setSelected(false);
  vx::VerbaluxPreset* p = preset();
  if (!p) return;
  JTStamperStyle style = p->stamperStyle();
  const int32_t mode = bBgModeColor_->isSelected() ? 0 : 1;
  // A tap on the mode already in use ends here, with nothing stored or reported.
  if (style.bgMode == mode) return;
  style.bgMode = mode;
  p->setStamperStyle(style);
  // Hands the same preset back instead of calling reportChange. The handler itself only sets the
  // two buttons; swapping the mode's controls is left to updateGuiFromPreset, the one caller of
  // showControlsForMode.
  setPresetData(presetData());
}

void StyleMenu::onBgChanged(vx::Control* /*sender*/) {
  vx::VerbaluxPreset* p = preset();
  if (!p) return;
  // Starting from a copy keeps bgMode and the foreground fields. Controls taken out of the view
  // tree by the mode are still owned by the menu, so their last values are read and written as
  // well.
  JTStamperStyle style = p->stamperStyle();
  style.bgRGB = static_cast<int32_t>(packed(*cBgColor_));
  style.bgAdj.brightness = sBgBrightness_->value();
  style.bgAdj.contrast = sBgContrast_->value();
  style.bgAdj.saturation = sBgSaturation_->value();
  style.bgAdj.rgbBlack = packed(*cBgShadows_);
  style.bgAdj.rgbWhite = packed(*cBgHighlights_);
  style.bgBlurAmount = sBgBlur_->value();
  p->setStamperStyle(style);
  reportChange(std::nullopt);
}

void StyleMenu::onFgChanged(vx::Control* /*sender*/) {
  vx::VerbaluxPreset* p = preset();
  if (!p) return;
  JTStamperStyle style = p->stamperStyle();
  style.fgAdj.brightness = sFgBrightness_->value();
  style.fgAdj.contrast = sFgContrast_->value();
  style.fgAdj.saturation = sFgSaturation_->value();
  style.fgAdj.rgbBlack = packed(*cFgShadows_);
  style.fgAdj.rgbWhite = packed(*cFgHighlights_);
  style.stampsPadding = static_cast<int32_t>(sFgPadding_->value());
  p->setStamperStyle(style);
  reportChange(std::nullopt);
}

void StyleMenu::onShowColorPicker(ColorSelector* sender) {
  // An earlier picker is cut off first, or its late report would be applied to the swatch chosen
  // now.
  if (colorPicker_ && colorPicker_->delegate() == this) colorPicker_->setDelegate(nullptr);
  colorPicker_ = std::make_shared<ColorPicker>();
  // Set before the menu becomes the delegate, so the starting colour cannot come back as a choice.
  colorPicker_->setCurrentColor(sender->colorHsb());
  colorPicker_->setHidesOnClose(true);
  colorPicker_->setDelegate(this);
  currentColorSelector_ = sender;
  colorPicker_->show();
}

void StyleMenu::didChangeColor(ColorPicker* /*picker*/, JtColorHsb color, bool drag) {
  // Only finished choices count; a drag reports again when it ends.
  if (drag || !currentColorSelector_) return;
  // Nothing is stored here: the swatch's ValueChanged handler writes the preset and reports.
  currentColorSelector_->setColorHsb(color);
}

void StyleMenu::onSelectFonts(JtButton* /*sender*/) {
  vx::VerbaluxPreset* p = preset();
  vx::ViewController* root = rootController();
  // fontPickerScreen_ doubles as the mark that a picker is open, so a second tap does not present
  // another one.
  if (!p || !root || fontPickerScreen_) return;
  fontPicker_ = std::make_shared<vx::FontPickerController>();
  fontPicker_->setSelectedFonts(p->fontIds());
  fontPicker_->setTitle("Fonts");
  fontPicker_->navigationItem().setRightBarButtonItem(std::make_shared<vx::BarButtonItem>(
      vx::BarButtonSystemItem::Done, [this](vx::BarButtonItem*) { onCloseFontPicker(); }));
  fontPickerScreen_ = std::make_shared<vx::NavigationController>(fontPicker_);
  fontPickerScreen_->navigationBar()->setBarStyle(vx::BarStyle::Black);
  root->presentModalViewController(fontPickerScreen_, true);
}

void StyleMenu::onCloseFontPicker() {
  if (!fontPickerScreen_) return;
  fontPickerScreen_->dismissModalViewControllerAnimated(true);
  // The selection has to be read before fontPicker_ is reset. The report comes last, when the
  // preset holds the new fonts and another picker may be opened.
  if (vx::VerbaluxPreset* p = preset()) p->setFontIds(fontPicker_->selectedFonts());
  fontPicker_.reset();
  fontPickerScreen_.reset();
  reportChange(vx::VerbaluxPreset::kChangedFontInfo);
}

}  // namespace vx
