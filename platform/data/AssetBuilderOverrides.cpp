/*
 * Applies the overrides that a template instance lays over its copied objects. Each key is split
 * into object path, type, index and field; the path is walked with UniqueChild, and the value goes
 * to SetProperty, SetEnabled or SetMember. Components changed through SetMember are remembered,
 * and RunApply runs on them after the last key. Any fault throws and ends the load.
 */
#include "platform/data/AssetBuilder.h"

#include <algorithm>
#include <vector>

namespace platform::assets_detail {

namespace {

constexpr std::string_view kSetProperties = "active, tag, position, rotation and scale";

}  // namespace

// A "set" key is `[path:]Type.field`, `[path:]Type[n].field` or `[path:]property`: the
// path (names from the instance, "Child/Grandchild") picks an object of the copied tree,
// `Type[n]` its n-th component of that type (from 0), and a property is one of the
// object's own (active, tag, position, rotation, scale). "#" references in the values
// start from the file's root, like every other reference of the file.
void AssetBuilder::ApplySet(Unit& unit, const PendingSet& pending) {
  struct Touched {
    const TypeInfo* type;
    Component* component;
    std::string prefix;
    // Identity is the component alone, so several keys for one component leave a single entry,
    // which keeps the prefix of the first key.
    bool operator==(const Touched& other) const { return component == other.component; }
  };
  std::vector<Touched> touched;
  for (const auto& item : pending.data->items()) {
    const std::string& key = item.key();
    const std::string at = Prefix(unit, pending.objectPath) + ": set " + Quote(key);
    // The last colon separates path and target, so object names in the path may contain colons:
    // "A:B:Light.x" gives path "A:B" and target "Light.x".
    const auto colon = key.rfind(':');
    const std::string path = colon == std::string::npos ? std::string() : key.substr(0, colon);
    const std::string target = colon == std::string::npos ? key : key.substr(colon + 1);
    if (colon != std::string::npos && path.empty()) Fail(at + ": the object path before \":\" is empty");
    GameObject* object = pending.instance;
    std::string objectPath = pending.objectPath;
    if (!path.empty()) {
      for (std::string_view part : SplitPath(path)) {
        if (part.empty()) Fail(at + ": " + Quote(path) + " is not a path of names (\"Child/Grandchild\")");
        GameObject* child = nullptr;
        const std::string why = UniqueChild(*object, part, objectPath, Quote(path), child);
        if (!why.empty()) Fail(at + ": " + why);
        object = child;
        objectPath += "/" + std::string(part);
      }
    }
    // The first dot ends the type; a target without one can only be a property of the object
    // itself.
    const auto dot = target.find('.');
    if (dot == std::string::npos) {
      if (!SetProperty(*object, target, item.value(), unit, objectPath)) {
        Fail(at + ": " + Quote(target) + " is neither Type.field nor one of the object's " + std::string(kSetProperties));
      }
      continue;
    }
    std::string typeName = target.substr(0, dot);
    const std::string fieldName = target.substr(dot + 1);
    std::size_t index = 0;
    if (const auto open = typeName.find('['); open != std::string::npos) {
      // For "Light[12]", open is 5 and the size 9, so two characters are taken. For "Light[" the
      // length wraps around to a huge value, substr clamps it, and the empty digits are rejected
      // below. At most five digits pass, so stoul cannot overflow.
      const std::string digits = typeName.substr(open + 1, typeName.size() - open - 2);
      const bool wellFormed = typeName.back() == ']' && !digits.empty() && digits.size() < 6 &&
                              std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!wellFormed) Fail(at + ": " + Quote(typeName) + " is not Type or Type[index]");
      index = static_cast<std::size_t>(std::stoul(digits));
      typeName.resize(open);
    }
    if (fieldName.empty()) Fail(at + ": the field name after \".\" is empty");
    const TypeInfo* type = registry_.Find(typeName);
    if (!type || !type->isComponent) Fail(at + ": " + Quote(typeName) + " is not a component type");
    // Only components of exactly this type are counted, in the object's component order; with two
    // matches, index 2 is already out of range.
    std::vector<Component*> matching;
    for (const auto& c : object->components())
      if (c->type() == type) matching.push_back(c.get());
    if (index >= matching.size()) {
      Fail(Prefix(unit, objectPath) + ": set " + Quote(key) + ": the object has " +
           (matching.empty() ? "no " + type->name + " component"
                             : "only " + std::to_string(matching.size()) + " " + type->name + " component(s)"));
    }
    Component* component = matching[index];
    const std::string prefix = Prefix(unit, objectPath) + ": component " + type->name;
    // A type that declares its own "enabled" field takes the normal field route instead. The
    // switch here does not mark the component as touched, so it causes no RunApply by itself.
    if (fieldName == "enabled" && !type->FindField("enabled")) {
      if (!item.value().is_boolean()) {
        Fail(prefix + ": field \"enabled\": expected a boolean, found " + JsonKindName(item.value()));
      }
      component->SetEnabled(item.value().get<bool>());
      continue;
    }
    SetMember(unit, *component, *type, fieldName, item.value(), prefix);
    const Touched entry{type, component, prefix};
    if (std::find(touched.begin(), touched.end(), entry) == touched.end()) touched.push_back(entry);
  }
  // Runs once per changed component, after every key is set, so the apply step sees all the new
  // field values together and not a half-changed state.
  for (const Touched& t : touched) RunApply(*t.type, *t.component, t.prefix);
}

}  // namespace platform::assets_detail
