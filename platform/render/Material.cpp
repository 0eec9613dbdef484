/*
 * Keeps a surface's shader and colours and derives its draw queue and final colour from them. The
 * main colour is a plain field that the name "_Color" also reaches; other names sit in a small
 * list searched in order. Loaded data goes through the fields in Describe, with unlisted keys
 * passing through SetOther into SetColor, and AfterFieldsSet then checks the shader number.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace platform {
namespace {
constexpr const char* kMainColor = "_Color";
}  // namespace

Material::Material(std::string name, MaterialShader shader_, const Rgba& color_)
    : color(color_), shader(shader_), name_(std::move(name)) {}

void Material::SetColor(const std::string& propertyName, const Rgba& value) {
  if (propertyName == kMainColor) {
    color = value;
    return;
  }
  // Overwriting in place keeps each name once and in its first position; the lookups stop at the
  // first match.
  for (auto& [key, stored] : namedColors_)
    if (key == propertyName) {
      stored = value;
      return;
    }
  namedColors_.emplace_back(propertyName, value);
}

Rgba Material::GetColor(const std::string& propertyName) const {
  if (propertyName == kMainColor) return color;
  for (const auto& [key, stored] : namedColors_)
    if (key == propertyName) return stored;
  LogWarning("Material \"" + name_ + "\" has no colour \"" + propertyName + "\"");
  return Rgba::Clear();
}

bool Material::HasProperty(const std::string& propertyName) const {
  if (propertyName == kMainColor) return true;
  for (const auto& entry : namedColors_)
    if (entry.first == propertyName) return true;
  return false;
}

// The pointer stays valid because it points into the static table of ShaderNames.
const char* Material::shaderName() const {
  for (const auto& [text, value] : ShaderNames())
    if (value == static_cast<int>(shader)) return text.c_str();
  return "Standard";
}

// Only the shader decides: a low alpha on a Standard material still leaves it in the opaque queue.
RenderQueue Material::renderQueue() const {
  switch (shader) {
    case MaterialShader::Transparent:
    case MaterialShader::Additive: return RenderQueue::Transparent;
    case MaterialShader::Standard:
    case MaterialShader::Unlit: break;
  }
  return RenderQueue::Opaque;
}

// Searches the list directly because GetColor would log a warning for each material without a
// tint.
Rgba Material::finalColor() const {
  for (const auto& [key, stored] : namedColors_)
    if (key == "_TintColor") return color * stored;
  return color;
}

std::unique_ptr<Material> Material::Clone(std::string name) const {
  auto copy = std::make_unique<Material>(std::move(name), shader, color);
  copy->namedColors_ = namedColors_;
  return copy;
}

const std::vector<std::pair<std::string, int>>& Material::ShaderNames() {
  static const std::vector<std::pair<std::string, int>> names = {
      {"Standard", static_cast<int>(MaterialShader::Standard)},
      {"Unlit", static_cast<int>(MaterialShader::Unlit)},
      {"Transparent", static_cast<int>(MaterialShader::Transparent)},
      {"Additive", static_cast<int>(MaterialShader::Additive)},
  };
  return names;
}

void Material::Describe(Fields<Material>& fields) {
  // The data loader tells an asset its file name through its text field "name".
  fields.Field("name", &Material::name_)
      .Field("color", &Material::color).Range(0, 1).Enum("shader", &Material::shader, ShaderNames()).Extra(&Material::SetOther)
      .Apply(&Material::AfterFieldsSet);
}

// Relies on the values running from 0 with Additive last: 0 to 3 pass, while -1 or 4 becomes
// Standard. A shader added after Additive needs this bound moved.
void Material::AfterFieldsSet() {
  const int value = static_cast<int>(shader);
  if (value >= 0 && value <= static_cast<int>(MaterialShader::Additive)) return;
  LogWarning("Material \"" + name_ + "\": no shader number " + std::to_string(value) + ", using Standard");
  shader = MaterialShader::Standard;
}

std::string Material::SetOther(const std::string& key, const FieldValue& value) {
  if (key.size() < 2 || key[0] != '_') return "unknown key \"" + key + "\" (named colours start with \"_\")";
  // Parsed into a local first, so a bad value returns its error and leaves the material unchanged.
  Rgba parsed;
  std::string error = fields::Assign(parsed, value, {});
  if (!error.empty()) return "colour \"" + key + "\": " + error;
  SetColor(key, parsed);
  return {};
}

}  // namespace platform
