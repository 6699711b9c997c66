// Inside the toolkit: the Qt painter behind a vx::Painter.
#pragma once

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "Platform/UI/Painter.h"

namespace vx {

struct Painter::Impl {
  QImage own;  // the canvas of a painter that owns one
  std::unique_ptr<QPainter> ownPainter;
  QPainter* p = nullptr;  // the painter drawn with (own or borrowed)
  float scale = 1;
  float alpha = 1;
  std::vector<float> savedAlpha;

  // A painter over `painter`, whose coordinates are already device pixels of `scale` per point
  // once the caller's transform is applied; the caller keeps `painter` alive.
  static std::unique_ptr<Impl> over(QPainter& painter, float scale);
};

}  // namespace vx
