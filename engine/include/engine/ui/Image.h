// Image widgets: Image shows a sprite (or a plain colour without one), whole or partly filled;
// RawImage shows a whole texture or a rectangle of it (live pictures, downloaded avatars).
//
// Fill: with type Filled only `fillAmount` (0..1) of the image is drawn. Horizontal fills from
// the left (origin 0) or right (1); Vertical from the bottom (0) or top (1); Radial360 sweeps
// round the centre starting from the bottom (0), right (1), top (2) or left (3), clockwise unless
// fillClockwise is false.
#pragma once

#include <memory>

#include "engine/image/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Script<Image, Graphic> {
 public:
  const Sprite& sprite() const { return sprite_; }
  bool hasSprite() const { return sprite_.valid(); }
  void SetSprite(Sprite sprite);
  void ClearSprite() { SetSprite({}); }

  ImageType type() const { return type_; }
  void SetType(ImageType t);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);

  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  const Texture* mainTexture() const override { return sprite_.texture.get(); }

 protected:
  void BuildMesh(UiMesh& mesh, const Rect& rect) override;

 private:
  Sprite sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
};

class RawImage : public Script<RawImage, Graphic> {
 public:
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<const Texture> texture);
  // The part of the texture shown, in texture coordinates (0..1).
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r);

  const Texture* mainTexture() const override { return texture_.get(); }

 protected:
  void BuildMesh(UiMesh& mesh, const Rect& rect) override;

 private:
  std::shared_ptr<const Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine::ui
