// A plain push button: an image, a title and a background image for each state (normal,
// highlighted, disabled, selected); a state without its own falls back to normal. Image and
// title sit side by side in the middle; the background image is stretched to the bounds.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace vx {

enum class ControlState { Normal, Highlighted, Disabled, Selected };

class Button : public Control {
 public:
  Button();
  explicit Button(Rect frame);
  ~Button() override;

  void setImage(ImageRef image, ControlState state = ControlState::Normal);
  ImageRef imageForState(ControlState state) const;
  void setBackgroundImage(ImageRef image, ControlState state = ControlState::Normal);
  ImageRef backgroundImageForState(ControlState state) const;
  void setTitle(std::string title, ControlState state = ControlState::Normal);
  std::string titleForState(ControlState state) const;
  void setTitleColor(Color color, ControlState state = ControlState::Normal);
  Color titleColorForState(ControlState state) const;

  // The state shown now and what it shows.
  ControlState state() const;
  ImageRef currentImage() const { return imageForState(state()); }
  std::string currentTitle() const { return titleForState(state()); }

  Label* titleLabel() const { return title_.get(); }
  ImageView* imageView() const { return image_.get(); }
  // Darkens the image while highlighted when the highlighted state has no image of its own.
  bool adjustsImageWhenHighlighted() const { return adjustsImage_; }
  void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImage_ = adjusts; }

  void setEnabled(bool enabled) override;
  void setSelected(bool selected) override;
  void setHighlighted(bool highlighted) override;
  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;
  void draw(Painter& painter, Rect dirty) override;

 private:
  template <class T>
  static T pick(const std::map<ControlState, T>& m, ControlState s, T fallback) {
    auto it = m.find(s);
    if (it != m.end()) return it->second;
    it = m.find(ControlState::Normal);
    return it != m.end() ? it->second : fallback;
  }
  std::map<ControlState, ImageRef> images_, backgrounds_;
  std::map<ControlState, std::string> titles_;
  std::map<ControlState, Color> titleColors_;
  std::shared_ptr<ImageView> background_, image_;
  std::shared_ptr<Label> title_;
  bool adjustsImage_ = true;
};

}  // namespace vx
