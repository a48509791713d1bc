#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>

#include "engine/render/RenderSettings.h"
#include "render/RenderRegistry.h"

namespace engine::render {

namespace {

struct SortItem {
  uint32_t key;  // mesh, shader and blending: equal keys can share a batch
  float depth;   // distance along the camera's view axis
  Instance instance;
};

uint32_t KeyOf(MeshKind mesh, ShaderKind shader, bool blended) {
  return (static_cast<uint32_t>(blended) << 16) | (static_cast<uint32_t>(shader) << 8) |
         static_cast<uint32_t>(mesh);
}

// The six planes of a view-projection matrix (column-major), pointing inwards.
using Planes = std::array<std::array<float, 4>, 6>;
Planes FrustumPlanes(const Matrix4x4& vp) {
  auto row = [&](int r) {
    return std::array<float, 4>{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]};
  };
  auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Planes p;
  for (int i = 0; i < 4; ++i) {
    p[0][i] = r3[i] + r0[i];
    p[1][i] = r3[i] - r0[i];
    p[2][i] = r3[i] + r1[i];
    p[3][i] = r3[i] - r1[i];
    p[4][i] = r3[i] + r2[i];
    p[5][i] = r3[i] - r2[i];
  }
  for (auto& plane : p) {
    float len = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (len > 0)
      for (float& v : plane) v /= len;
  }
  return p;
}

bool SphereVisible(const Planes& planes, Vector3 c, float radius) {
  for (const auto& p : planes)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
  return true;
}

float MaxScale(const Matrix4x4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c)
    s = std::max(s, m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2]);
  return std::sqrt(s);
}

SkyLook SkyOf(const RenderSettings& settings) {
  SkyLook sky;
  const Material* m = settings.skybox.get();
  if (!m || m->shader() != ShaderKind::Sky) return sky;
  sky.visible = true;
  sky.top = m->GetColor(Material::kSkyTop);
  sky.horizon = m->GetColor(Material::kSkyHorizon);
  sky.bottom = m->GetColor(Material::kSkyBottom);
  sky.sun = m->GetColor(Material::kSunColor);
  sky.sunHeightDegrees = m->GetFloat(Material::kSunHeight);
  sky.rotationDegrees = m->GetFloat(Material::kRotation);
  return sky;
}

const CurvedWorld* ActiveCurve(const Registry& registry) {
  const auto& curves = registry.curves.items();
  return curves.empty() ? nullptr : curves.front();
}

// Working lists of an extraction, kept from frame to frame.
struct Scratch {
  std::vector<SortItem> items;
  std::vector<std::pair<float, Batch>> opaque;  // a view's opaque batches by nearest depth
  std::vector<const Camera*> cameras;
};

bool SameRgb(Color a, Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

void ExtractView(const Camera& camera, const Registry& registry, const RenderSettings& settings,
                 const CurvedWorld* curve, Scratch& working, DrawList& out) {
  std::vector<SortItem>& scratch = working.items;
  View view;
  view.view = camera.worldToCameraMatrix();
  view.projection = camera.projectionMatrix();
  view.eye = camera.transform().position();
  view.width = camera.pixelWidth();
  view.height = camera.pixelHeight();
  view.clear = camera.clearFlags();
  view.background = camera.backgroundColor();
  if (view.clear == CameraClear::Skybox) view.sky = SkyOf(settings);
  view.target = camera.targetTexture();

  const Planes planes = FrustumPlanes(view.projection * view.view);
  const Vector3 forward = camera.transform().forward();
  const uint32_t mask = camera.cullingMask();
  // Past the fog's end an object is drawn in the fog's colour alone; over a background of that
  // same colour it cannot be seen, so it is not drawn at all.
  const bool fogHides = settings.fog && view.clear != CameraClear::DepthOnly && !view.sky.visible &&
                        SameRgb(view.background, settings.fogColor);
  // The bend may bring a stretched object's corners a little nearer than its centre says.
  constexpr float kFogSlack = 1.0f;
  scratch.clear();
  for (const MeshRenderer* r : registry.renderers.items()) {
    const GameObject& object = r->gameObject();
    if (!(mask & (1u << (object.layer() & 31)))) continue;
    const Material* material = r->sharedMaterial().get();
    const Matrix4x4& model = object.transform().localToWorldMatrix();
    Vector3 centre = model.Translation();
    if (curve) centre = curve->Bend(centre);
    // A little slack for the bend stretching an object along its length.
    float radius = BuiltinMesh(r->mesh()).boundingRadius * MaxScale(model) * 1.1f;
    if (!SphereVisible(planes, centre, radius)) continue;
    ShaderKind shader = material ? material->shader() : ShaderKind::Lit;
    if (shader == ShaderKind::Sky) continue;  // skies are drawn by the view, not as objects
    const float depth = Vector3::Dot(centre - view.eye, forward);
    if (fogHides && depth - radius > settings.fogEndDistance + kFogSlack) continue;
    bool blended = material && material->IsBlended();
    scratch.push_back({KeyOf(r->mesh(), shader, blended),
                       depth,
                       {model, material ? material->color() : Color::White()}});
  }
  // Opaque first, grouped by batch and near to far inside a group (the depth test then rejects
  // hidden pixels early); blended ones last, far to near, as blending needs.
  std::sort(scratch.begin(), scratch.end(), [](const SortItem& a, const SortItem& b) {
    bool ab = a.key >> 16, bb = b.key >> 16;
    if (ab != bb) return !ab;
    if (!ab) return a.key != b.key ? a.key < b.key : a.depth < b.depth;
    return a.depth != b.depth ? a.depth > b.depth : a.key < b.key;
  });

  view.firstBatch = static_cast<uint32_t>(out.batches.size());
  for (const SortItem& item : scratch) {
    Batch* last = out.batches.size() > view.firstBatch ? &out.batches.back() : nullptr;
    if (!last || KeyOf(last->mesh, last->shader, last->blended) != item.key) {
      Batch b;
      b.mesh = static_cast<MeshKind>(item.key & 0xFF);
      b.shader = static_cast<ShaderKind>((item.key >> 8) & 0xFF);
      b.blended = item.key >> 16;
      b.firstInstance = static_cast<uint32_t>(out.instances.size());
      out.batches.push_back(b);
      last = &out.batches.back();
    }
    out.instances.push_back(item.instance);
    ++last->instanceCount;
  }
  view.batchCount = static_cast<uint32_t>(out.batches.size()) - view.firstBatch;

  // Opaque batches nearest first, each by its nearest instance, so that the depth test spares
  // the fill of what the near ones hide; their instances stay where they are.
  // A handful of batches: an insertion sort, stable and with no buffer of its own.
  std::vector<std::pair<float, Batch>>& opaque = working.opaque;
  opaque.clear();
  const size_t firstInstance = out.instances.size() - scratch.size();
  for (uint32_t b = view.firstBatch; b < out.batches.size() && !out.batches[b].blended; ++b)
    opaque.emplace_back(scratch[out.batches[b].firstInstance - firstInstance].depth,
                        out.batches[b]);
  for (size_t i = 1; i < opaque.size(); ++i)
    for (size_t j = i; j > 0 && opaque[j].first < opaque[j - 1].first; --j)
      std::swap(opaque[j], opaque[j - 1]);
  for (size_t i = 0; i < opaque.size(); ++i) out.batches[view.firstBatch + i] = opaque[i].second;
  out.views.push_back(std::move(view));
}

}  // namespace

int DrawList::DrawCalls() const {
  int calls = static_cast<int>(batches.size());
  for (const View& v : views) calls += v.sky.visible ? 1 : 0;
  return calls;
}

void ExtractDrawList(World& world, DrawList& out) {
  Registry& registry = Registry::Of(world);
  const RenderSettings& settings = RenderSettings::Of(world);
  out.views.clear();
  out.batches.clear();
  out.instances.clear();

  out.lighting = {};
  out.lighting.ambient = settings.ambientLight;
  const Light* strongest = nullptr;
  for (const Light* l : registry.lights.items())
    if (!strongest || l->intensity() > strongest->intensity()) strongest = l;
  if (strongest) {
    out.lighting.direction = strongest->direction();
    out.lighting.light = strongest->color() * strongest->intensity();
    out.lighting.light.a = 1;
  }
  out.fog = {settings.fog, settings.fogColor, settings.fogStartDistance, settings.fogEndDistance};

  const CurvedWorld* curve = ActiveCurve(registry);
  out.bend = {};
  if (curve)
    out.bend = {true,
                curve->transform().position(),
                curve->horizontalBend(),
                curve->verticalBend(),
                curve->horizontalBias(),
                curve->verticalBias()};

  // Texture targets first (the screen may show them), then by depth, as the cameras ask.
  static thread_local Scratch scratch;
  std::vector<const Camera*>& cameras = scratch.cameras;
  cameras.assign(registry.cameras.items().begin(), registry.cameras.items().end());
  // An insertion sort keeps equal cameras in their order without std::stable_sort's buffer.
  auto before = [](const Camera* a, const Camera* b) {
    bool at = a->targetTexture() != nullptr, bt = b->targetTexture() != nullptr;
    if (at != bt) return at;
    return a->depth() < b->depth();
  };
  for (size_t i = 1; i < cameras.size(); ++i)
    for (size_t j = i; j > 0 && before(cameras[j], cameras[j - 1]); --j)
      std::swap(cameras[j], cameras[j - 1]);
  for (const Camera* c : cameras) ExtractView(*c, registry, settings, curve, scratch, out);
}

}  // namespace engine::render
