#pragma once
// The look of a surface: a shader of the engine's small set, a main colour and named colours.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/math/Types.h"

namespace platform {

/// The shaders a material can name (`"shader": "Standard"` in data). Saved by name; the set
/// only grows.
enum class MaterialShader {
  Standard,     ///< lit by the directional light and the ambient colour, opaque, fogged
  Unlit,        ///< the colour as it is, opaque, fogged
  Transparent,  ///< lit like Standard, blended by alpha, drawn after the opaque objects
  Additive,     ///< unlit, added onto what is behind (glows, sparks, trails), drawn last
};

/// Which pass draws a material: opaque first, then blended, back to front.
enum class RenderQueue {
  Opaque = 2000,
  Transparent = 3000,
};

/// A shared asset (`assets/materials/<Name>.json`, referenced as `"@materials/<Name>"`):
/// `{ "color": [1, 0, 0, 1], "shader": "Standard", "_TintColor": [1, 1, 1, 0.5] }`.
/// Keys starting with "_" are named colours of three or four numbers. Changing a shared
/// material changes every renderer that uses it; `MeshRenderer::material()` gives a
/// renderer its own copy.
///
/// On screen, a surface's colour is `color` times `_TintColor` when the material has one.
class Material final : public Object {
 public:
  Material() = default;
  /// A material of `shader` and main colour `color`, named `name`.
  explicit Material(std::string name, MaterialShader shader = MaterialShader::Standard,
                    const Rgba& color = Rgba::White());

  /// The asset's name (its file name without ".json"; set by the data loader).
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// The main colour (0..1 each), also reachable as the named colour "_Color".
  Rgba color = Rgba::White();
  /// The shader that draws surfaces of this material.
  MaterialShader shader = MaterialShader::Standard;

  /// Sets a named colour ("_TintColor"); "_Color" sets `color`.
  void SetColor(const std::string& propertyName, const Rgba& value);
  /// The named colour, `color` for "_Color"; a missing name gives clear black (0, 0, 0, 0)
  /// and a log line.
  Rgba GetColor(const std::string& propertyName) const;
  /// True for "_Color" and for every named colour set on this material.
  bool HasProperty(const std::string& propertyName) const;
  /// The named colours other than "_Color", in the order they were first set.
  const std::vector<std::pair<std::string, Rgba>>& namedColors() const { return namedColors_; }

  /// The shader's name as data writes it ("Standard").
  const char* shaderName() const;
  /// Opaque for Standard and Unlit, Transparent for Transparent and Additive.
  RenderQueue renderQueue() const;
  /// True when the material blends with what is behind it (Transparent, Additive).
  bool isTransparent() const { return renderQueue() == RenderQueue::Transparent; }
  /// True when the directional light and the ambient colour shade it (Standard, Transparent).
  bool isLit() const { return shader == MaterialShader::Standard || shader == MaterialShader::Transparent; }
  /// The colour drawn: `color` times `_TintColor` when present.
  Rgba finalColor() const;

  /// A new material with the same shader and colours, named `name`.
  std::unique_ptr<Material> Clone(std::string name) const;

  /// Data: "name" (the loader sets the file name), "color", "shader" (by name) and named
  /// colours through `SetOther`.
  static void Describe(Fields<Material>& fields);
  /// Takes a data key that is not a field: "_Name" with a list of 3 or 4 numbers.
  std::string SetOther(const std::string& key, const FieldValue& value);
  /// After a load or copy: a shader number outside the set becomes Standard (with a log line).
  void AfterFieldsSet();

  /// Names of the shaders, as data writes them, with their values.
  static const std::vector<std::pair<std::string, int>>& ShaderNames();

 private:
  std::string name_;
  std::vector<std::pair<std::string, Rgba>> namedColors_;
};

}  // namespace platform
