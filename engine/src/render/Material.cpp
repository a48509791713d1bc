/*
 * Stores a material's values as a list of named properties, searched in order. Each property is
 * either a colour or a number, and the last setter called on it decides which. Every set also
 * raises `version_`, even when the value is the same.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, ShaderKind shader) : name_(std::move(name)), shader_(shader) {
  SetColor(kColor, Color::White());
  if (shader == ShaderKind::Sky) {
    SetColor(kSkyTop, Color(0.30f, 0.55f, 0.90f));
    SetColor(kSkyHorizon, Color(0.80f, 0.88f, 0.95f));
    SetColor(kSkyBottom, Color(0.55f, 0.60f, 0.65f));
    SetColor(kSunColor, Color(1.0f, 0.95f, 0.80f));
    SetFloat(kSunHeight, 25);
    SetFloat(kRotation, 0);
  }
}

std::shared_ptr<Material> Material::Create(std::string name, Color color, ShaderKind shader) {
  auto m = std::make_shared<Material>(std::move(name), shader);
  m->SetColor(color);
  return m;
}

// The margin lets an alpha just short of 1 through rounding stay opaque, while 254/255 (about
// 0.996) already blends.
bool Material::IsBlended() const {
  return blend_ == BlendMode::Transparent || shader_ == ShaderKind::BlobShadow ||
         color().a < 0.999f;
}

Material::Property* Material::Find(std::string_view name) {
  for (Property& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

const Material::Property* Material::Find(std::string_view name) const {
  return const_cast<Material*>(this)->Find(name);
}

bool Material::HasProperty(std::string_view name) const {
  return Find(name) != nullptr;
}

Color Material::GetColor(std::string_view name) const {
  const Property* p = Find(name);
  // A missing name and a name that holds a number both read as white, so HasProperty is needed to
  // tell a missing one.
  return p && p->isColor ? p->color : Color::White();
}

void Material::SetColor(std::string_view name, Color c) {
  Property* p = Find(name);
  if (!p) p = &properties_.emplace_back(Property{std::string(name), {}, 0, true});
  p->color = c;
  p->isColor = true;
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  const Property* p = Find(name);
  // A colour is never read as a number: it gives 0, as a missing name does.
  return p && !p->isColor ? p->number : 0.0f;
}

void Material::SetFloat(std::string_view name, float v) {
  Property* p = Find(name);
  if (!p) p = &properties_.emplace_back(Property{std::string(name), {}, 0, false});
  p->number = v;
  p->isColor = false;
  ++version_;
}

}  // namespace engine
