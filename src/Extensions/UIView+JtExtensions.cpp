#include <memory>

#include "Extensions/UIView+JtExtensions.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/ImageView.h"

namespace vx {

namespace {

struct ShadowSide {
  int tag;
  const char* image;
  vx::Rect stretch;  // content stretch: which part of the image may grow
};

// The top edge stretches as a whole; the sides along their middle row; the bottom, whose
// corners fade out sideways, along its middle column.
constexpr ShadowSide kSides[] = {
    {kJtShadowTopTag, "shadow_top.png", {0, 0, 1, 1}},
    {kJtShadowBottomTag, "shadow_bottom.png", {0.5f, 0, 0, 1}},
    {kJtShadowLeftTag, "shadow_left.png", {0, 0.5f, 1, 0}},
    {kJtShadowRightTag, "shadow_right.png", {0, 0.5f, 1, 0}},
};

vx::Rect shadowFrame(int tag, float w, float h) {
  switch (tag) {
    case kJtShadowTopTag:
      return {-9, -5, w + 18, 5};
    case kJtShadowBottomTag:
      return {-9, h, w + 18, 13};
    case kJtShadowLeftTag:
      return {-9, 0, 9, h};
    default:
      return {w, 0, 9, h};
  }
}

// Only direct subviews count: a descendant with the same tag belongs to someone else.
vx::View* childWithTag(vx::View& view, int tag) {
  for (const auto& child : view.subviews())
    if (child->tag() == tag) return child.get();
  return nullptr;
}

}  // namespace

void addShadows(vx::View& view) {
  removeShadows(view);
  const vx::Rect b = view.bounds();
  for (const ShadowSide& side : kSides) {
    auto shadow = std::make_shared<vx::ImageView>();
    shadow->setImage(vx::imageNamed(side.image));
    shadow->setContentStretch(side.stretch);
    shadow->setTag(side.tag);
    shadow->setUserInteractionEnabled(false);
    shadow->setFrame(shadowFrame(side.tag, b.w, b.h));
    view.addSubview(shadow);
  }
}

void updateShadows(vx::View& view) {
  const vx::Rect b = view.bounds();
  for (const ShadowSide& side : kSides)
    if (vx::View* shadow = childWithTag(view, side.tag))
      shadow->setFrame(shadowFrame(side.tag, b.w, b.h));
}

void removeShadows(vx::View& view) {
  for (const ShadowSide& side : kSides)
    while (vx::View* shadow = childWithTag(view, side.tag)) shadow->removeFromSuperview();
}

}  // namespace vx
