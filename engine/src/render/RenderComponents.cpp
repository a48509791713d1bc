// Enabling and disabling of the render components, and their small computations.
#include <algorithm>
#include <atomic>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "render/RenderRegistry.h"

namespace engine {

namespace render {
namespace {
// One counter for each component type. Relaxed order is enough, as the count guards no other data.
template <class Self>
std::atomic<size_t> existing{0};
}  // namespace

template <class Self>
Listed<Self>::Listed() {
  existing<Self>.fetch_add(1, std::memory_order_relaxed);
}
template <class Self>
Listed<Self>::Listed(const Listed& other) : Component(other) {
  // Copies must count too, since their destructor subtracts; otherwise the unsigned count would
  // wrap below zero.
  existing<Self>.fetch_add(1, std::memory_order_relaxed);
}
template <class Self>
Listed<Self>::~Listed() {
  existing<Self>.fetch_sub(1, std::memory_order_relaxed);
}
template <class Self>
size_t Listed<Self>::Existing() {
  return existing<Self>.load(std::memory_order_relaxed);
}
// The registry's lists hold only what is enabled, while Existing also counts disabled components.
template <class Self>
void Listed<Self>::OnEnable() {
  Registry::Of(world()).template ListOf<Self>().Add(static_cast<Self&>(*this));
}
template <class Self>
void Listed<Self>::OnDisable() {
  Registry::Of(world()).template ListOf<Self>().Remove(static_cast<Self&>(*this));
}
// The template's bodies are defined in this file only, so a new listed component needs its own
// line here to link.
template class Listed<MeshRenderer>;
template class Listed<Camera>;
template class Listed<Light>;
template class Listed<CurvedWorld>;
}  // namespace render

// ---------------------------------------------------------------- MeshRenderer

MeshRenderer::MeshRenderer(MeshKind mesh, std::shared_ptr<Material> material)
    : mesh_(mesh), material_(std::move(material)) {}

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Script<MeshRenderer, render::Listed<MeshRenderer>>(o),
      mesh_(o.mesh_),
      material_(o.material_),
      ownsMaterial_(o.ownsMaterial_) {
  // A private material is cloned, so that changing the copy's leaves the source's alone. A shared
  // one stays shared.
  if (ownsMaterial_ && material_) material_ = std::make_shared<Material>(*material_);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  // The next call of material() will therefore clone this one before handing it out for changes.
  ownsMaterial_ = false;
}

// Copies on first use: the first call swaps the shared material for a private clone, or a default
// one if there is none, and later calls return that same object. `ownsMaterial_` is thus true only
// with a material present.
Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *material_;
}

// ---------------------------------------------------------------- Camera

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  // Near stays above zero and far beyond near, which the perspective matrix divides by: (0, 0)
  // becomes 0.001 and 0.002.
  near_ = std::max(nearPlane, 0.001f);
  far_ = std::max(farPlane, near_ + 0.001f);
}

int Camera::pixelWidth() const {
  return target_ ? target_->width() : world().input().screenWidth();
}
int Camera::pixelHeight() const {
  return target_ ? target_->height() : world().input().screenHeight();
}
float Camera::aspect() const {
  int h = pixelHeight();
  // A height of zero would divide by zero, so the view counts as square.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The engine's coordinates are left-handed with z forward; OpenGL's view space looks down -z.
  Matrix4x4 flip;
  flip.m[2][2] = -1;
  const Transform& t = transform();
  // The scale is fixed at one, so scaling the camera's object does not distort the view. A point 5
  // ahead ends at z = -5.
  return flip * Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView_, aspect(), near_, far_);
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint(p);
  Matrix4x4 proj = projectionMatrix();
  // The projection is symmetric, so its diagonal is enough for x and y, and w is the distance
  // ahead of the camera.
  float clipX = proj.m[0][0] * v.x, clipY = proj.m[1][1] * v.y, w = -v.z;
  if (std::fabs(w) < 1e-6f) w = 1e-6f;
  // Maps -1..1 to 0..width: a point on the axis lands at 400 of 800 pixels.
  float sx = (clipX / w * 0.5f + 0.5f) * static_cast<float>(pixelWidth());
  float sy = (clipY / w * 0.5f + 0.5f) * static_cast<float>(pixelHeight());
  // The third value is the distance ahead; it is negative for a point behind the camera, whose x
  // and y come out mirrored.
  return {sx, sy, -v.z};
}

// Cameras that draw to a texture are passed over. The first tagged one wins, else the first in the
// list, else null.
Camera* Camera::Main(World& world) {
  Camera* first = nullptr;
  for (Camera* c : render::Registry::Of(world).cameras.items()) {
    if (c->targetTexture()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

// ---------------------------------------------------------------- Light

Vector3 Light::direction() const {
  return transform().forward();
}

// ---------------------------------------------------------------- CurvedWorld

Vector3 CurvedWorld::Bend(Vector3 p) const {
  float d = p.z - transform().position().z;
  // Nothing moves up to the bias; beyond it the shift grows with the square. With a bias of 10, a
  // point 30 ahead has dx = 20 and a factor of 400. Starting from zero slope, the bend shows no
  // kink.
  float dx = std::max(0.0f, d - horizontalBias_), dy = std::max(0.0f, d - verticalBias_);
  return {p.x + horizontalBend_ * kScale * dx * dx, p.y + verticalBend_ * kScale * dy * dy, p.z};
}

}  // namespace engine
