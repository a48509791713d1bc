// A perspective camera: what the player sees, or a second view drawn into a texture. Cameras
// render in order of depth (lowest first, those with a target texture before the screen); each
// draws only the objects whose layer is in its culling mask.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Math.h"
#include "engine/image/Texture.h"
#include "engine/render/ListSlot.h"

namespace engine {

enum class CameraClear : uint8_t {
  Skybox,      // the sky of the render settings (the background colour when there is none)
  SolidColor,  // the background colour
  DepthOnly,   // keeps the colours of the cameras drawn before
};

class Camera : public Script<Camera, render::Listed<Camera>> {
 public:
  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  void SetClipPlanes(float nearPlane, float farPlane);
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  CameraClear clearFlags() const { return clear_; }
  void SetClearFlags(CameraClear c) { clear_ = c; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  // Null: the screen. With a texture (RGBA), the front-end draws the camera into it and copies
  // the pixels back after each frame, so game code can read and encode them; without a window
  // the texture keeps its pixels.
  const std::shared_ptr<Texture>& targetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<Texture> t) { target_ = std::move(t); }

  // Size in pixels of what the camera draws into: its texture or the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // World to the camera's view space (the camera looks along -z there, as OpenGL expects).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  // Screen pixels with the origin at the bottom left; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;

  // The enabled camera tagged "MainCamera", else the first enabled camera that draws to the
  // screen; null when there is none.
  static Camera* Main(World& world);

 private:
  float fieldOfView_ = 60, near_ = 0.3f, far_ = 1000;
  uint32_t cullingMask_ = Layers::kAll;
  float depth_ = 0;
  CameraClear clear_ = CameraClear::Skybox;
  Color background_{0.19f, 0.30f, 0.47f, 1};
  std::shared_ptr<Texture> target_;
};

}  // namespace engine
