// Materials: how a surface is shaded, with named colour and number properties ("_Color" is the
// main colour, "_Rotation" turns a sky). Renderers share a material through a shared pointer, so
// changing a shared material (a backdrop fading, a signal light's colour) changes every object
// that uses it; MeshRenderer::material() gives a renderer its own copy first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class ShaderKind : uint8_t {
  Lit,         // the directional light and the ambient light, fog, curved world
  Unlit,       // its colour as it is (signal lights, glowing signs), fog, curved world
  BlobShadow,  // a soft dark disc fading out from the middle of its mesh (a ground shadow)
  Sky,         // a backdrop around the camera: a gradient (or a picture) turned by "_Rotation"
};

enum class BlendMode : uint8_t {
  Opaque,
  // Drawn after the opaque objects, back to front, with its colour's alpha.
  Transparent,
};

class Material {
 public:
  // Names of the properties the renderer reads.
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kRotation = "_Rotation";
  // Sky gradient: the colour straight up, at the horizon and straight down; the sun's colour and
  // its height above the horizon in degrees.
  static constexpr std::string_view kSkyTop = "_SkyTop";
  static constexpr std::string_view kSkyHorizon = "_SkyHorizon";
  static constexpr std::string_view kSkyBottom = "_SkyBottom";
  static constexpr std::string_view kSunColor = "_SunColor";
  static constexpr std::string_view kSunHeight = "_SunHeight";

  explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
  static std::shared_ptr<Material> Create(std::string name, Color color,
                                          ShaderKind shader = ShaderKind::Lit);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  ShaderKind shader() const { return shader_; }
  void SetShader(ShaderKind shader) { shader_ = shader; }
  BlendMode blendMode() const { return blend_; }
  void SetBlendMode(BlendMode mode) { blend_ = mode; }
  // Opaque materials whose colour has lost its alpha are drawn blended too, so that a fade to
  // transparent works without switching the mode first.
  bool IsBlended() const;

  // The main colour, "_Color".
  Color color() const { return GetColor(kColor); }
  void SetColor(Color c) { SetColor(kColor, c); }

  bool HasProperty(std::string_view name) const;
  // Missing properties read as white and 0.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color c);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);

  // Goes up with every change; the front-end compares it to cache what it derived.
  uint64_t version() const { return version_; }

 private:
  struct Property {
    std::string name;
    Color color;
    float number = 0;
    bool isColor = false;
  };
  Property* Find(std::string_view name);
  const Property* Find(std::string_view name) const;

  std::string name_;
  ShaderKind shader_;
  BlendMode blend_ = BlendMode::Opaque;
  std::vector<Property> properties_;
  uint64_t version_ = 0;
};

}  // namespace engine
