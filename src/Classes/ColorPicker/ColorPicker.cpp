/*
 * Edits one colour, which lives in the cCurrentColor_ swatch. A slider move, a tap on a slot or
 * setCurrentColor sets the swatch; its ValueChanged event runs currentColorChanged, which saves
 * the colour, redraws and repositions all six sliders and then tells the delegate. The colour is
 * kept as hue, saturation and brightness, so values from the RGB sliders are converted on the way
 * in and converted back for display. The listeners that save are attached only after the stored
 * state has been read.
 */
#include "Classes/ColorPicker/ColorPicker.h"

#include "Classes/ColorPicker/ColorPickerStore.h"
#include "Classes/JTImageIOS.h"
#include "JTCore/JTCore.h"
#include "JTCore/JTImage.h"
#include "JtGui/JtGui.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/SettingsSaving.h"

namespace vx {

namespace {

constexpr vx::Rect kFrame{0, 480, 320, 242};
// The swatch keeps this colour when the settings hold no valid current colour.
constexpr JtColorHsb kFirstColor{0.3f, 0.9f, 0.5f};
// The HSB and RGB sliders share these three rows; showTab hides one set, so the two are not seen
// together.
constexpr vx::Rect kSliderFrames[3] = {{8, 102, 304, 36}, {8, 148, 304, 36}, {8, 194, 304, 36}};

vx::UserDefaults& defaults() { return vx::UserDefaults::standard(); }

// The three ways a touch can end. Listening to them all means a drag that leaves the slider or is
// cancelled still gets its closing report with drag off.
vx::ControlEvents releaseEvents() {
  return vx::ControlEvent::TouchUpInside | vx::ControlEvent::TouchUpOutside |
         vx::ControlEvent::TouchCancel;
}

// The gradient painted into `img` as the slider's track.
void setTrack(JtSlider& slider, JTImage* img) {
  slider.background()->setImage(imageWithJTImage(img, 1, vx::ImageOrientation::Up));
}

}  // namespace

ColorPicker::ColorPicker() : MenuView(kFrame) {
  tabHsb_ = buttonWithStyle(1, "HSB");
  tabRgb_ = buttonWithStyle(1, "RGB");
  // The RGB tab starts 4 points left of the HSB tab's right edge. Because they overlap, showTab
  // has to put the selected one in front.
  tabRgb_->setFrame(tabRgb_->frame().offsetBy(tabHsb_->frame().maxX() - 4, 0));
  for (JtButton* tab : {tabHsb_.get(), tabRgb_.get()})
    tab->setAccessibilityRole(AccessibilityRole::Tab);
  for (JtButton* tab : {tabHsb_.get(), tabRgb_.get()})
    tab->addTarget(this, &ColorPicker::setActiveTab, vx::ControlEvent::TouchUpInside);

  cCurrentColor_ = JtGui::colorSelectorWithFrame({8, 56, 72, 36}, kFirstColor);
  addSubview(cCurrentColor_);
  const JtColorHsb slotColors[kSlotCount] = {
      JtColorHsbMakeFromRgb(1, 1, 1), JtColorHsbMakeFromRgb(0, 0, 0),
      JtColorHsbMakeFromRgb(1, 0, 0), JtColorHsbMakeFromRgb(0, 1, 0),
      JtColorHsbMakeFromRgb(0, 0, 1)};
  for (int i = 0; i < kSlotCount; i++) {
    // Slots are 36 points wide at a pitch of 46, so they start at x = 90, 136, 182, 228 and 274,
    // and the last ends at 310 of the panel's 320.
    auto slot = JtGui::colorSelectorWithFrame({90.0f + 46 * i, 56, 36, 36}, kFirstColor);
    slot->setColorHsb(slotColors[i]);
    slot->addTarget(this, &ColorPicker::onColorSlot, vx::ControlEvent::TouchUpInside);
    colorSlots_[i] = slot;
    addSubview(slot);
  }
  sHue_ = createSliderWithFrame(kSliderFrames[0]);
  sSaturation_ = createSliderWithFrame(kSliderFrames[1]);
  sBrightness_ = createSliderWithFrame(kSliderFrames[2]);
  sRed_ = createSliderWithFrame(kSliderFrames[0]);
  sGreen_ = createSliderWithFrame(kSliderFrames[1]);
  sBlue_ = createSliderWithFrame(kSliderFrames[2]);

  // Must come after the tabs, slots and sliders exist, since showTab touches them, and before the
  // ValueChanged listeners below, so that loading colours neither writes them back nor reports a
  // change.
  readStoredState();
  cCurrentColor_->addTarget(this, &ColorPicker::currentColorChanged,
                            vx::ControlEvent::ValueChanged);
  for (const auto& slot : colorSlots_)
    slot->addTarget(this, &ColorPicker::onColorSlotChangedColor, vx::ControlEvent::ValueChanged);
  // Called by hand because the listener that normally does this was not yet attached when the
  // stored colour was set.
  updateSlidersFromCurrentColor();
  addSubview(bClose());
}

ColorPicker::~ColorPicker() = default;

std::shared_ptr<JtSlider> ColorPicker::createSliderWithFrame(vx::Rect frame) {
  auto slider = std::make_shared<JtSlider>(frame);
  slider->overlay()->setImage(vx::imageNamed("slider_overlay_x8y8"));
  slider->knob()->setImage(vx::imageNamed("crop_knob"));
  slider->knob()->setContentMode(vx::ContentMode::Bottom);
  // The track image is one pixel high and relies on this mode to be stretched over the slider's
  // height.
  slider->background()->setContentMode(vx::ContentMode::ScaleToFill);
  slider->setMinValue(0);
  slider->setMaxValue(1);
  slider->setValue(0.5f);
  addSubview(slider);
  return slider;
}

// Each part falls back on its own: a bad current colour keeps the first colour, an array without
// exactly kSlotCount entries leaves all slots at their defaults, and one bad entry leaves only its
// own slot. A tab value other than the number 1 selects HSB.
void ColorPicker::readStoredState() {
  if (auto color = vx::ColorPickerStoreColor(defaults().objectForKey(kCurrentColorKey)))
    cCurrentColor_->setColorHsb(*color);
  const vx::Value slots = defaults().objectForKey(kColorSlotsKey);
  if (slots.isArray() && slots.array().size() == kSlotCount) {
    for (int i = 0; i < kSlotCount; i++)
      if (auto color = vx::ColorPickerStoreColor(slots.array()[i]))
        colorSlots_[i]->setColorHsb(*color);
  }
  const vx::Value tab = defaults().objectForKey(kActiveTabKey);
  showTab(tab.isNumber() && tab.toInteger() == 1);
}

// Saving happens here and not in showTab, so restoring the tab at start-up writes nothing.
void ColorPicker::setActiveTab(JtButton* tab) {
  const bool rgb = tab == tabRgb_.get();
  showTab(rgb);
  defaults().setObject(kActiveTabKey, vx::Value(rgb ? 1 : 0));
  vx::synchronizeOrTellUser(defaults());
}

void ColorPicker::showTab(bool rgb) {
  tabHsb_->setSelected(!rgb);
  tabRgb_->setSelected(rgb);
  for (JtSlider* s : {sHue_.get(), sSaturation_.get(), sBrightness_.get()}) s->setHidden(rgb);
  for (JtSlider* s : {sRed_.get(), sGreen_.get(), sBlue_.get()}) s->setHidden(!rgb);
  // The selected tab lies over the other one.
  addSubview(rgb ? tabHsb_ : tabRgb_);
  addSubview(rgb ? tabRgb_ : tabHsb_);
}

// Removes the targets first in either case, so calling it twice with true does not make a slider
// report twice.
void ColorPicker::listenToSliders(bool listen) {
  for (JtSlider* s : {sHue_.get(), sSaturation_.get(), sBrightness_.get(), sRed_.get(),
                      sGreen_.get(), sBlue_.get()})
    s->removeTarget(this);
  if (!listen) return;
  for (JtSlider* s : {sHue_.get(), sSaturation_.get(), sBrightness_.get()}) {
    s->addTarget(this, &ColorPicker::onHsbSliderChangedDrag, vx::ControlEvent::ValueChanged);
    s->addTarget(this, &ColorPicker::onHsbSliderChanged, releaseEvents());
  }
  for (JtSlider* s : {sRed_.get(), sGreen_.get(), sBlue_.get()}) {
    s->addTarget(this, &ColorPicker::onRgbSliderChangedDrag, vx::ControlEvent::ValueChanged);
    s->addTarget(this, &ColorPicker::onRgbSliderChanged, releaseEvents());
  }
}

void ColorPicker::onHsbSliderChangedDrag(JtSlider* /*slider*/) { hsbSliderChanged(true); }
void ColorPicker::onHsbSliderChanged(JtSlider* /*slider*/) { hsbSliderChanged(false); }
void ColorPicker::onRgbSliderChangedDrag(JtSlider* /*slider*/) { rgbSliderChanged(true); }
void ColorPicker::onRgbSliderChanged(JtSlider* /*slider*/) { rgbSliderChanged(false); }

void ColorPicker::hsbSliderChanged(bool drag) {
  setColorFromSliders(JtColorHsbMake(sHue_->value(), sSaturation_->value(), sBrightness_->value()),
                      drag);
}

void ColorPicker::rgbSliderChanged(bool drag) {
  setColorFromSliders(JtColorHsbMakeFromRgb(sRed_->value(), sGreen_->value(), sBlue_->value()),
                      drag);
}

// The swatch's event carries no drag flag, so dragging_ passes it to currentColorChanged, which
// runs inside setColorHsb. It is cleared straight after, so slot taps and setCurrentColor are
// reported as finished changes.
void ColorPicker::setColorFromSliders(JtColorHsb color, bool drag) {
  dragging_ = drag;
  cCurrentColor_->setColorHsb(color);
  dragging_ = false;
}

void ColorPicker::onColorSlot(ColorSelector* slot) {
  cCurrentColor_->setColorHsb(slot->colorHsb());
}

// Writes all the slots even if one changed, because readStoredState accepts only a complete array.
void ColorPicker::onColorSlotChangedColor(ColorSelector* /*slot*/) {
  vx::Value::Array colors;
  for (const auto& s : colorSlots_) colors.push_back(vx::ColorPickerStoreValue(s->colorHsb()));
  defaults().setObject(kColorSlotsKey, std::move(colors));
  vx::synchronizeOrTellUser(defaults());
}

// The sliders are brought up to date before the delegate is called, so a delegate that reads them
// finds the new colour. The delegate may be null.
void ColorPicker::currentColorChanged(ColorSelector* swatch) {
  defaults().setObject(kCurrentColorKey, vx::ColorPickerStoreValue(swatch->colorHsb()));
  vx::synchronizeOrTellUser(defaults());
  updateSlidersFromCurrentColor();
  if (delegate_) delegate_->didChangeColor(this, swatch->colorHsb(), dragging_);
}

// The listeners are off while values are set, so that a slider event raised here cannot come back
// as a new colour and start another round. Any new early return would have to release the image
// and switch them on again.
void ColorPicker::updateSlidersFromCurrentColor() {
  listenToSliders(false);
  const JtColorHsb c = cCurrentColor_->colorHsb();
  const float h = c.hue, s = c.saturation, v = c.brightness;
  float r, g, b;
  JTCoreHSVToRGB(h, s, v, &r, &g, &b);
  // The background's width is read next, so a pending layout has to be done first. The hue
  // slider's width serves all six, since their frames are equally wide.
  sHue_->layoutIfNeeded();
  // One image pixel per screen pixel: a background 300 points wide at scale 2 gives w = 600.
  int w = static_cast<int>(sHue_->background()->frame().w * JtGui::mainScreenScale());
  if (w < 2) w = 2;  // one step between the two ends
  JTImage* img = JTImageCreate(w, 1, JTImageTypeXRGB32);
  // Each track varies its own channel from 0 to 1 and holds the other two. For hue 0.3, saturation
  // 0.9, brightness 0.5, the saturation track runs from (0.3, 0, 0.5) to (0.3, 1, 0.5) with its
  // knob at 0.9.
  JTImageDrawHSVGradient(img, 0, s, v, 1, s, v, 0, 0, w, 1);
  setTrack(*sHue_, img);
  sHue_->setValue(h);
  JTImageDrawHSVGradient(img, h, 0, v, h, 1, v, 0, 0, w, 1);
  setTrack(*sSaturation_, img);
  sSaturation_->setValue(s);
  JTImageDrawHSVGradient(img, h, s, 0, h, s, 1, 0, 0, w, 1);
  setTrack(*sBrightness_, img);
  sBrightness_->setValue(v);
  JTImageDrawRGBGradient(img, 0, g, b, 1, g, b, 0, 0, w, 1);
  setTrack(*sRed_, img);
  sRed_->setValue(r);
  JTImageDrawRGBGradient(img, r, 0, b, r, 1, b, 0, 0, w, 1);
  setTrack(*sGreen_, img);
  sGreen_->setValue(g);
  JTImageDrawRGBGradient(img, r, g, 0, r, g, 1, 0, 0, w, 1);
  setTrack(*sBlue_, img);
  sBlue_->setValue(b);
  JTImageRelease(img);
  listenToSliders(true);
}

}  // namespace vx
