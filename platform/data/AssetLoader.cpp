#include "platform/data/AssetLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/data/Json.h"
#include "platform/data/TemplateCopy.h"
#include "platform/math/Mathf.h"
#include "platform/math/Text.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The first fault of a load. Thrown from wherever it is found and caught once in `Load`, so
// deep recursion through nested templates needs no error plumbing.
struct Fault {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw Fault{std::move(message)}; }

// What a message quotes of a data file's keys, values and names: at most this many bytes,
// control characters escaped (a 10 MB key is not echoed, and no escape sequence reaches a
// terminal). Object paths, which join names, may be longer.
constexpr std::size_t kQuotedBytes = 64;
constexpr std::size_t kQuotedPathBytes = 160;
// Folder names come from the file system, not from a file's text: quoted whole.
constexpr std::size_t kQuotedFolderBytes = 4096;

std::string Quote(std::string_view text) { return QuoteForMessage(text, kQuotedBytes); }
std::string QuotePath(std::string_view path) { return QuoteForMessage(path, kQuotedPathBytes); }
std::string QuoteFolder(const fs::path& folder) { return QuoteForMessage(folder.generic_string(), kQuotedFolderBytes); }

// True for a short text of printable ASCII, which a message may show without quotes.
bool IsPlainName(std::string_view text) {
  return text.size() <= kQuotedBytes && std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::string Join(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// A data value with no field to guide it: texts stay texts. Built without recursion, from
// an explicit list of the values still to convert, so no nesting of lists and tables can
// exhaust the stack.
FieldValue Plain(const Json& root) {
  switch (root.type()) {
    case Json::value_t::boolean: return FieldValue(root.get<bool>());
    case Json::value_t::number_integer: return FieldValue(static_cast<double>(root.get<std::int64_t>()));
    case Json::value_t::number_unsigned: return FieldValue(static_cast<double>(root.get<std::uint64_t>()));
    case Json::value_t::number_float: return FieldValue(root.get<double>());
    case Json::value_t::string: return FieldValue(root.get<std::string>());
    case Json::value_t::array:
    case Json::value_t::object: break;
    default: return FieldValue();
  }
  struct Pending {
    const Json* from;
    FieldValue* to;
  };
  FieldValue result;
  std::vector<Pending> pending{{&root, &result}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    const Json& j = *from;
    switch (j.type()) {
      case Json::value_t::boolean: *to = FieldValue(j.get<bool>()); break;
      case Json::value_t::number_integer: *to = FieldValue(static_cast<double>(j.get<std::int64_t>())); break;
      case Json::value_t::number_unsigned: *to = FieldValue(static_cast<double>(j.get<std::uint64_t>())); break;
      case Json::value_t::number_float: *to = FieldValue(j.get<double>()); break;
      case Json::value_t::string: *to = FieldValue(j.get<std::string>()); break;
      case Json::value_t::array: {
        // Sized before any element is filled: the elements stay where they are.
        *to = FieldValue(FieldValue::List(j.size()));
        FieldValue::List& list = std::get<FieldValue::List>(to->data);
        for (std::size_t i = 0; i < list.size(); ++i) pending.push_back({&j[i], &list[i]});
        break;
      }
      case Json::value_t::object: {
        FieldValue::Map map;
        map.reserve(j.size());
        for (const auto& item : j.items()) map.emplace_back(item.key(), FieldValue());
        *to = FieldValue(std::move(map));
        FieldValue::Map& placed = std::get<FieldValue::Map>(to->data);
        std::size_t i = 0;
        for (const auto& item : j.items()) pending.push_back({&item.value(), &placed[i++].second});
        break;
      }
      default: *to = FieldValue(); break;
    }
  }
  return result;
}

enum class UnitKind { Template, Scene, Asset };
enum class Progress { NotStarted, Running, Done };

// A component made in the structure pass whose fields are set in the value pass, once every
// object of its file exists (so "#" paths can reach anything in the file).
struct PendingComponent {
  Component* component;
  const Json* data;
  std::string objectPath;
};

// A template instance's "set" table, applied after the fields of its file.
struct PendingSet {
  GameObject* instance;
  const Json* data;
  std::string objectPath;
};

// One data file on its way into the store.
struct Unit {
  UnitKind kind = UnitKind::Template;
  std::string name;     // "templates/X", a scene's "Main", an asset's "Red"
  std::string display;  // the file, for messages
  Json doc;
  const Json* rootData = nullptr;  // templates: the root object
  GameObject* root = nullptr;      // templates: the root, made before anything is built
  std::vector<GameObject*> roots;  // scenes
  Object* asset = nullptr;         // assets
  const TypeInfo* assetType = nullptr;
  Progress structure = Progress::NotStarted;
  Progress values = Progress::NotStarted;
  std::size_t objects = 0;  // objects the file expands to so far, nested copies included
  std::vector<PendingComponent> components;
  std::vector<PendingSet> sets;
};

constexpr std::string_view kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"template", "set"};
constexpr std::string_view kSetProperties = "active, tag, position, rotation and scale";

bool IsOneOf(std::string_view key, const auto& keys) { return std::find(std::begin(keys), std::end(keys), key) != std::end(keys); }

// Builds every file of one assets directory. Order: asset objects and template roots are
// made first (so any "@" reference finds its target), then asset fields, then each template
// (a nested template is completed before it is copied), then the scenes.
class Builder {
 public:
  Builder(Registry& registry, fs::path directory, AssetContents& out)
      : registry_(registry), directory_(std::move(directory)), out_(out) {}

  void Run() {
    std::error_code ec;
    if (!fs::is_directory(directory_, ec)) {
      Fail("assets folder " + QuoteFolder(directory_) + " does not exist or is not a folder");
    }
    out_.scene = std::make_unique<Scene>(registry_, Scene::Kind::Templates, "Templates");
    Discover();
    for (auto& [folder, units] : assets_)
      for (auto& [name, unit] : units) PrepareAsset(unit);
    for (auto& [name, unit] : templates_) PrepareTemplate(unit);
    for (auto& [folder, units] : assets_)
      for (auto& [name, unit] : units) AssignAsset(unit);
    for (auto& [name, unit] : templates_) EnsureComplete(unit);
    for (auto& [name, unit] : scenes_) BuildScene(unit);

    for (auto& [name, unit] : templates_) out_.templates.emplace(name, unit.root);
    for (auto& [folder, units] : assets_)
      for (auto& [name, unit] : units) out_.assetsByFolder[folder].emplace(name, unit.asset);
    for (auto& [name, unit] : scenes_) out_.scenes.emplace(name, unit.roots);
  }

 private:
  // ---- Files ----

  void Discover() {
    const std::string folderText = QuoteFolder(directory_);
    std::error_code ec;
    fs::recursive_directory_iterator it(directory_, ec);
    if (ec) Fail("assets folder " + folderText + " cannot be read: " + ec.message());
    std::vector<std::string> files;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) Fail("assets folder " + folderText + " cannot be read: " + ec.message());
      const fs::path& path = it->path();
      const std::string fileName = path.filename().string();
      const bool isFolder = it->is_directory(ec);
      // Hidden files (editor leftovers) and the build settings are not assets.
      if ((!fileName.empty() && fileName.front() == '.') || (isFolder && it.depth() == 0 && fileName == "settings")) {
        if (isFolder) it.disable_recursion_pending();
        continue;
      }
      if (isFolder || !it->is_regular_file(ec) || path.extension() != ".json") continue;
      files.push_back(path.lexically_relative(directory_).generic_string());
    }
    if (ec) Fail("assets folder " + folderText + " cannot be read: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) AddFile(file);
  }

  void AddFile(const std::string& relative) {
    Unit unit;
    unit.display = (directory_ / relative).generic_string();
    std::string why;
    if (!ReadJsonFile(directory_ / relative, unit.doc, why)) Fail(unit.display + ": " + why);
    const std::string name = relative.substr(0, relative.size() - std::string_view(".json").size());
    const auto slash = name.find('/');
    const std::string first = slash == std::string::npos ? std::string() : name.substr(0, slash);
    if (first == "scenes") {
      unit.kind = UnitKind::Scene;
      unit.name = name.substr(slash + 1);
      scenes_.emplace(unit.name, std::move(unit));
    } else if (const TypeInfo* type = first.empty() ? nullptr : registry_.FindAssetFolder(first)) {
      unit.kind = UnitKind::Asset;
      unit.name = name.substr(slash + 1);
      unit.assetType = type;
      assets_[first].emplace(unit.name, std::move(unit));
    } else {
      unit.kind = UnitKind::Template;
      unit.name = name;
      templates_.emplace(unit.name, std::move(unit));
    }
  }

  void PrepareAsset(Unit& unit) {
    if (!unit.doc.is_object()) {
      Fail(unit.display + ": an asset file holds one table of fields, found " + JsonKindName(unit.doc));
    }
    if (!unit.assetType->create) Fail(unit.display + ": assets of type " + unit.assetType->name + " cannot be created");
    std::unique_ptr<Object> made = unit.assetType->create();
    unit.asset = made.get();
    out_.assets.push_back(std::move(made));
  }

  void PrepareTemplate(Unit& unit) {
    const Json& doc = unit.doc;
    if (doc.is_array()) {
      if (doc.size() != 1) {
        Fail(unit.display + ": a template file holds exactly one root object, found a list of " + std::to_string(doc.size()));
      }
      unit.rootData = &doc.front();
    } else {
      unit.rootData = &doc;
    }
    if (!unit.rootData->is_object()) {
      Fail(unit.display + ": a template file holds exactly one root object, found " + JsonKindName(*unit.rootData));
    }
    unit.root = out_.scene->CreateGameObject(Stem(unit));
  }

  static std::string Stem(const Unit& unit) {
    const auto slash = unit.name.rfind('/');
    return slash == std::string::npos ? unit.name : unit.name.substr(slash + 1);
  }

  // ---- Structure: objects, components, nested copies ----

  void EnsureStructure(Unit& unit) {
    // A template whose structure is running is one this load is inside of; its root exists,
    // which is all a reference needs.
    if (unit.structure != Progress::NotStarted) return;
    unit.structure = Progress::Running;
    building_.push_back(unit.name);
    BuildObject(unit, *unit.rootData, *unit.root, "", Stem(unit));
    building_.pop_back();
    unit.structure = Progress::Done;
  }

  void EnsureComplete(Unit& unit) {
    EnsureStructure(unit);
    if (unit.values != Progress::NotStarted) return;
    unit.values = Progress::Running;
    building_.push_back(unit.name);
    AssignValues(unit);
    CheckSiblings(unit);
    building_.pop_back();
    unit.values = Progress::Done;
  }

  std::string Loop(const std::string& name) const {
    std::string chain;
    auto it = std::find(building_.begin(), building_.end(), name);
    for (; it != building_.end(); ++it) chain += *it + " -> ";
    return chain + name + ": a template cannot contain itself";
  }

  static std::string Prefix(const Unit& unit, const std::string& objectPath) {
    return unit.display + ": object " + QuotePath(objectPath);
  }

  void BuildScene(Unit& unit) {
    const Json& doc = unit.doc;
    if (!doc.is_object()) Fail(unit.display + ": a scene file is a table { \"objects\": [ ... ] }, found " + JsonKindName(doc));
    for (const auto& item : doc.items())
      if (item.key() != "objects") Fail(unit.display + ": unknown key " + Quote(item.key()));
    const auto objects = doc.find("objects");
    if (objects == doc.end()) Fail(unit.display + ": missing \"objects\", the list of the scene's root objects");
    if (!objects->is_array()) Fail(unit.display + ": field \"objects\": expected a list, found " + JsonKindName(*objects));
    unit.structure = Progress::Running;
    for (std::size_t i = 0; i < objects->size(); ++i) {
      const Json& data = (*objects)[i];
      if (!data.is_object()) {
        Fail(unit.display + ": objects[" + std::to_string(i) + "]: expected a table, found " + JsonKindName(data));
      }
      GameObject* node = out_.scene->CreateGameObject("GameObject");
      unit.roots.push_back(node);
      BuildObject(unit, data, *node, "", "GameObject");
    }
    unit.structure = Progress::Done;
    unit.values = Progress::Running;
    AssignValues(unit);
    CheckSiblings(unit);
    CheckNamedObjects(unit);
    unit.values = Progress::Done;
  }

  // ---- Needs: sibling components and named objects a component states it relies on ----

  // Every component written in this file (those of nested templates were checked with
  // their own file) has the siblings it needs; all of the file's components exist by now.
  void CheckSiblings(const Unit& unit) {
    for (const PendingComponent& pending : unit.components) {
      const TypeInfo& type = *pending.component->type();
      if (type.needs.empty()) continue;
      const std::string why = type.MissingSibling(*pending.component->gameObject());
      if (!why.empty()) Fail(Prefix(unit, pending.objectPath) + ": component " + type.name + ": " + why);
    }
  }

  // Every component of the scene, nested templates' included, finds the objects it names.
  void CheckNamedObjects(const Unit& unit) {
    std::vector<std::pair<GameObject*, std::string>> all;  // every object and its path, in order
    for (GameObject* root : unit.roots) Collect(*root, root->name(), all);
    for (const auto& [object, path] : all) {
      for (const auto& component : object->components()) {
        const TypeInfo* type = component->type();
        if (!type) continue;
        for (const NeededObject& need : type->needsObjects) {
          const std::string why = FindNeeded(all, need);
          if (!why.empty()) Fail(Prefix(unit, path) + ": component " + type->name + ": " + why);
        }
      }
    }
  }

  static void Collect(GameObject& object, const std::string& path, std::vector<std::pair<GameObject*, std::string>>& out) {
    out.emplace_back(&object, path);
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) {
      GameObject* child = t->GetChild(i)->gameObject();
      Collect(*child, path + "/" + child->name(), out);
    }
  }

  // Empty when the scene holds an object `need` names (with the component it asks for),
  // found as GameObject::Find finds it: a plain name anywhere, "A/B" from a root named A.
  static std::string FindNeeded(const std::vector<std::pair<GameObject*, std::string>>& all, const NeededObject& need) {
    const bool isPath = need.name.find('/') != std::string::npos;
    bool named = false;
    for (const auto& [object, path] : all) {
      const bool match = isPath ? path == need.name : object->name() == need.name;
      if (!match) continue;
      named = true;
      if (!need.matches) return {};
      for (const auto& c : object->components())
        if (need.matches(*c)) return {};
    }
    if (need.typeName.empty()) return "needs object " + Quote(need.name) + " in the scene";
    const std::string wanted = "needs object " + Quote(need.name) + " with component " + need.typeName + " in the scene";
    return named ? wanted + ": " + Quote(need.name) + " has no " + need.typeName : wanted;
  }

  // Counts `count` more objects into `unit`, which expands to at most kMaxObjectsPerFile; `what`
  // starts the message about the object that would pass it.
  static void Grow(Unit& unit, const std::string& path, std::size_t count, const std::string& what) {
    if (count > AssetLoader::kMaxObjectsPerFile - unit.objects) {
      Fail(Prefix(unit, path) + ": " + what + "takes the file past " + std::to_string(AssetLoader::kMaxObjectsPerFile) +
           " objects, the most one template or scene expands to");
    }
    unit.objects += count;
  }

  void BuildObject(Unit& unit, const Json& data, GameObject& node, const std::string& parentPath,
                   const std::string& defaultName) {
    const auto nameIt = data.find("name");
    const bool named = nameIt != data.end() && nameIt->is_string();
    std::string path = Join(parentPath, named ? nameIt->get<std::string>() : defaultName);
    // Building recurses through children and nested templates; a runaway file must not
    // exhaust the stack.
    struct Depth {
      int& depth;
      explicit Depth(int& d) : depth(++d) {}
      ~Depth() { --depth; }
    } depth(depth_);
    if (depth_ > kMaxDepth) Fail(Prefix(unit, path) + ": objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    const bool instance = data.contains("template");
    for (const auto& item : data.items()) {
      const std::string& key = item.key();
      if (IsOneOf(key, kObjectKeys) || (instance && IsOneOf(key, kInstanceKeys))) continue;
      if (key == "set") Fail(Prefix(unit, path) + ": \"set\" is only for template instances (objects with \"template\")");
      Fail(Prefix(unit, path) + ": unknown key " + Quote(key));
    }
    if (nameIt != data.end()) {
      if (!named) Fail(Prefix(unit, path) + ": field \"name\": expected a text, found " + JsonKindName(*nameIt));
      if (nameIt->get_ref<const std::string&>().find('/') != std::string::npos) {
        Fail(Prefix(unit, path) + ": field \"name\": a name cannot hold \"/\" (it separates the names of a path)");
      }
    }

    if (instance) {
      const Json& templateName = *data.find("template");
      if (!templateName.is_string()) {
        Fail(Prefix(unit, path) + ": field \"template\": expected a text, found " + JsonKindName(templateName));
      }
      const std::string& wanted = templateName.get_ref<const std::string&>();
      const auto found = templates_.find(wanted);
      if (found == templates_.end()) {
        Fail(Prefix(unit, path) + ": field \"template\": there is no template " + Quote(wanted) +
             (wanted.starts_with("@") ? " (write the template's name without \"@\")" : ""));
      }
      Unit& nested = found->second;
      if (nested.structure == Progress::Running || nested.values == Progress::Running) {
        Fail(Prefix(unit, path) + ": field \"template\": " + Loop(nested.name));
      }
      EnsureComplete(nested);
      Grow(unit, path, nested.objects, "field \"template\": " + Quote(wanted) + " (" + std::to_string(nested.objects) + " objects) ");
      const std::string why = CopyTemplateInto(node, *nested.root);
      if (!why.empty()) Fail(Prefix(unit, path) + ": field \"template\": " + why);
      // A file's root is named after its file, as a plain root is; a nested instance keeps
      // the name of the template's root.
      const bool fileRoot = unit.kind == UnitKind::Template && &node == unit.root;
      if (fileRoot) node.SetName(defaultName);
      if (!named) path = Join(parentPath, node.name());
    } else {
      Grow(unit, path, 1, "");
      node.SetName(defaultName);
    }
    if (named) node.SetName(nameIt->get<std::string>());

    for (const auto& item : data.items()) {
      const std::string& key = item.key();
      if (key == "tag" || key == "active" || key == "position" || key == "rotation" || key == "scale") {
        SetProperty(node, key, item.value(), unit, path);
      }
    }
    if (const auto components = data.find("components"); components != data.end()) {
      AddComponents(unit, *components, node, path);
    }
    if (const auto children = data.find("children"); children != data.end()) {
      if (!children->is_array()) {
        Fail(Prefix(unit, path) + ": field \"children\": expected a list, found " + JsonKindName(*children));
      }
      for (std::size_t i = 0; i < children->size(); ++i) {
        const Json& child = (*children)[i];
        if (!child.is_object()) {
          Fail(Prefix(unit, path) + ": children[" + std::to_string(i) + "]: expected a table, found " + JsonKindName(child));
        }
        GameObject* made = out_.scene->CreateGameObject("GameObject", node.transform());
        BuildObject(unit, child, *made, path, "GameObject");
      }
    }
    if (const auto set = data.find("set"); set != data.end()) {
      if (!set->is_object()) {
        Fail(Prefix(unit, path) + ": field \"set\": expected a table of \"Type.field\": value, found " + JsonKindName(*set));
      }
      unit.sets.push_back({&node, &*set, path});
    }
  }

  // `value` as three floats when it is a list of three numbers that floats hold; false
  // otherwise (the field table then names what is wrong). Every object has a pose: this
  // takes no detour through a field value.
  static bool ReadVec3(const Json& value, Vec3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
      const Json& element = value[static_cast<std::size_t>(i)];
      if (!element.is_number()) return false;
      const double d = element.get<double>();
      if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
      out[i] = static_cast<float>(d);
    }
    return true;
  }

  // An object's own property: tag, active, position, rotation (Euler degrees) or scale.
  // False when `key` is none of them. The message's prefix is made only for a fault: this
  // runs for every object of every file.
  static bool SetProperty(GameObject& node, const std::string& key, const Json& value, const Unit& unit,
                          const std::string& objectPath) {
    const auto fail = [&](const std::string& why) { Fail(Prefix(unit, objectPath) + ": field " + Quote(key) + ": " + why); };
    if (key == "tag") {
      if (!value.is_string()) fail(std::string("expected a text, found ") + JsonKindName(value));
      node.SetTag(value.get<std::string>());
      return true;
    }
    if (key == "active") {
      if (!value.is_boolean()) fail(std::string("expected a boolean, found ") + JsonKindName(value));
      node.SetActive(value.get<bool>());
      return true;
    }
    if (key != "position" && key != "rotation" && key != "scale") return false;
    Vec3 v{0.0f};
    if (!ReadVec3(value, v)) {
      const std::string why = fields::AssignFloats(Plain(value), &v.x, 3, 3);
      fail(why.empty() ? std::string("expected a list of 3 numbers") : why);
    }
    Transform* t = node.transform();
    if (key == "position") t->SetLocalPosition(v);
    else if (key == "rotation") t->SetLocalRotation(Euler(v.x, v.y, v.z));
    else t->SetLocalScale(v);
    return true;
  }

  void AddComponents(Unit& unit, const Json& list, GameObject& node, const std::string& path) {
    const std::string prefix = Prefix(unit, path);
    if (!list.is_array()) Fail(prefix + ": field \"components\": expected a list, found " + JsonKindName(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      const std::string at = prefix + ": components[" + std::to_string(i) + "]";
      if (!entry.is_object()) Fail(at + ": expected a table, found " + JsonKindName(entry));
      const auto typeIt = entry.find("type");
      if (typeIt == entry.end()) Fail(at + ": missing \"type\", the component type's name");
      if (!typeIt->is_string()) Fail(at + ": field \"type\": expected a text, found " + JsonKindName(*typeIt));
      const std::string& typeName = typeIt->get_ref<const std::string&>();
      const TypeInfo* type = registry_.Find(typeName);
      const std::string component = prefix + ": component " + Quote(typeName);
      if (!type) Fail(component + ": unknown component type");
      if (!type->isComponent) Fail(component + ": " + typeName + " is not a component type");
      if (type->cppType == typeid(Transform)) {
        Fail(component + ": every object has its transform; set \"position\", \"rotation\" and \"scale\" on the object");
      }
      Component* made = AddComponentOfType(node, *type);
      if (!made) Fail(component + ": cannot be created from data");
      if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (!enabled->is_boolean()) {
          Fail(prefix + ": component " + type->name + ": field \"enabled\": expected a boolean, found " + JsonKindName(*enabled));
        }
        made->SetEnabled(enabled->get<bool>());
      }
      unit.components.push_back({made, &entry, path});
    }
  }

  // ---- Values: fields, references, "set" tables ----

  void AssignValues(Unit& unit) {
    for (std::size_t i = 0; i < unit.components.size(); ++i) AssignComponent(unit, unit.components[i]);
    for (std::size_t i = 0; i < unit.sets.size(); ++i) ApplySet(unit, unit.sets[i]);
  }

  // The type's apply step; its refusal of the values taken together fails the load.
  static void RunApply(const TypeInfo& type, Object& target, const std::string& prefix) {
    if (!type.apply) return;
    const std::string why = type.apply(static_cast<void*>(&target));
    if (!why.empty()) Fail(prefix + ": " + why);
  }

  void AssignComponent(Unit& unit, const PendingComponent& pending) {
    const TypeInfo& type = *pending.component->type();
    const std::string prefix = Prefix(unit, pending.objectPath) + ": component " + type.name;
    for (const auto& item : pending.data->items()) {
      if (item.key() == "type" || item.key() == "enabled") continue;
      SetMember(unit, *pending.component, type, item.key(), item.value(), prefix);
    }
    RunApply(type, *pending.component, prefix);
  }

  void AssignAsset(Unit& unit) {
    const TypeInfo& type = *unit.assetType;
    unit.values = Progress::Running;
    const std::string prefix = unit.display + ": " + type.name + " " + Quote(unit.name);
    // An asset's name is its file's name; a type with a text field "name" is told it.
    const FieldInfo* nameField = type.FindField("name");
    if (nameField && nameField->kind == FieldKind::String && !nameField->isList && nameField->use == FieldUse::Designer &&
        !unit.doc.contains("name")) {
      const std::string why = nameField->assign(static_cast<void*>(unit.asset), FieldValue(unit.name));
      if (!why.empty()) Fail(prefix + ": field \"name\": " + why);
    }
    for (const auto& item : unit.doc.items()) SetMember(unit, *unit.asset, type, item.key(), item.value(), prefix);
    RunApply(type, *unit.asset, prefix);
    unit.values = Progress::Done;
  }

  void SetMember(Unit& unit, Object& target, const TypeInfo& type, const std::string& key, const Json& value,
                 const std::string& prefix) {
    if (const FieldInfo* field = type.FindField(key)) {
      if (field->use != FieldUse::Designer) Fail(prefix + ": field " + Quote(key) + ": is not set from data");
      FieldValue converted;
      std::string why = Convert(unit, value, *field, converted);
      if (why.empty()) why = field->assign(static_cast<void*>(&target), converted);
      if (!why.empty()) Fail(prefix + ": field " + Quote(key) + ": " + why);
    } else if (type.extra) {
      const std::string why = type.extra(target, key, Plain(value));
      if (!why.empty()) Fail(prefix + ": field " + Quote(key) + ": " + why);
    } else {
      Fail(prefix + ": unknown field " + Quote(key));
    }
  }

  // The value of `j` for `field`: texts become references only where the field holds
  // references, so a text field may hold "#x" as plain text.
  std::string Convert(Unit& unit, const Json& j, const FieldInfo& field, FieldValue& out) {
    const bool many = field.isList && j.is_array();
    if (field.kind != FieldKind::Ref && !(field.kind == FieldKind::Struct && field.structType)) {
      out = Plain(j);
      return {};
    }
    if (field.isList && !many) {
      out = Plain(j);  // the field table names the wrong kind
      return {};
    }
    auto one = [&](const Json& element, FieldValue& result) {
      return field.kind == FieldKind::Ref ? ConvertRef(unit, element, result)
                                          : ConvertRecord(unit, element, *field.structType, result);
    };
    if (!many) return one(j, out);
    FieldValue::List list(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      std::string why = one(j[i], list[i]);
      if (!why.empty()) return "element " + std::to_string(i) + ": " + why;
    }
    out = FieldValue(std::move(list));
    return {};
  }

  std::string ConvertRecord(Unit& unit, const Json& j, const TypeInfo& record, FieldValue& out) {
    if (!j.is_object()) {
      out = Plain(j);
      return {};
    }
    FieldValue::Map map;
    map.reserve(j.size());
    for (const auto& item : j.items()) {
      FieldValue value;
      if (const FieldInfo* inner = record.FindField(item.key())) {
        std::string why = Convert(unit, item.value(), *inner, value);
        if (!why.empty()) return item.key() + ": " + why;
      } else {
        value = Plain(item.value());  // the record's table names the unknown field
      }
      map.emplace_back(item.key(), std::move(value));
    }
    out = FieldValue(std::move(map));
    return {};
  }

  std::string ConvertRef(Unit& unit, const Json& j, FieldValue& out) {
    if (!j.is_string()) {
      out = Plain(j);  // null is an empty reference; anything else the field table refuses
      return {};
    }
    const std::string& text = j.get_ref<const std::string&>();
    Object* target = nullptr;
    std::string why;
    if (text.starts_with("#")) {
      why = ResolvePath(unit, text, target);
    } else if (text.starts_with("@")) {
      why = ResolveName(text, target);
    } else {
      return "expected a reference (\"#Child/Name\" or \"@folder/Name\"), found the text " + Quote(text);
    }
    if (!why.empty()) return why;
    out = FieldValue(ObjectLink{target});
    return {};
  }

  // The one child of `parent` named `name`; a missing or repeated name is the reason.
  static std::string UniqueChild(const GameObject& parent, std::string_view name, const std::string& parentPath,
                                 const std::string& what, GameObject*& out) {
    int count = 0;
    const Transform* t = parent.transform();
    for (int i = 0; i < t->childCount(); ++i) {
      GameObject* child = t->GetChild(i)->gameObject();
      if (child->name() != name) continue;
      if (count++ == 0) out = child;
    }
    if (count == 0) return what + " refers to nothing: " + QuotePath(parentPath) + " has no child " + Quote(name);
    if (count > 1) {
      return what + " is ambiguous: " + QuotePath(parentPath) + " has " + std::to_string(count) + " children named " + Quote(name);
    }
    return {};
  }

  // "#A/B": in a template from its root (the root's own name is not written; "#" alone is
  // the root), in a scene from its roots (the first name is a root's).
  std::string ResolvePath(Unit& unit, const std::string& text, Object*& out) {
    const std::string what = Quote(text);
    if (unit.kind == UnitKind::Asset) return what + ": an asset file has no objects for a \"#\" path to refer to";
    const std::string_view path = std::string_view(text).substr(1);
    std::vector<std::string_view> parts;
    if (!path.empty()) parts = SplitPath(path);
    for (std::string_view part : parts)
      if (part.empty()) return what + " is not a path of names (\"#Child/Grandchild\")";
    GameObject* at = unit.root;
    std::string atPath;
    std::size_t next = 0;
    if (unit.kind == UnitKind::Scene) {
      if (parts.empty()) return what + ": a path in a scene starts with the name of a root object";
      int count = 0;
      for (GameObject* root : unit.roots)
        if (root->name() == parts[0] && count++ == 0) at = root;
      if (count == 0) return what + " refers to nothing: the scene has no root object " + Quote(parts[0]);
      if (count > 1) {
        return what + " is ambiguous: the scene has " + std::to_string(count) + " root objects named " + Quote(parts[0]);
      }
      next = 1;
    }
    atPath = at->name();
    for (; next < parts.size(); ++next) {
      GameObject* child = nullptr;
      std::string why = UniqueChild(*at, parts[next], atPath, what, child);
      if (!why.empty()) return why;
      at = child;
      atPath += "/" + std::string(parts[next]);
    }
    out = at;
    return {};
  }

  // "@templates/X" a template's root, "@materials/Red" an asset of the type registered for
  // the folder.
  std::string ResolveName(const std::string& text, Object*& out) {
    const std::string name = text.substr(1);
    const std::string what = Quote(text);
    if (name.empty()) return what + " names nothing (\"@templates/Name\" or \"@materials/Name\")";
    if (const auto slash = name.find('/'); slash != std::string::npos) {
      const std::string folder = name.substr(0, slash);
      if (registry_.FindAssetFolder(folder)) {
        const std::string asset = name.substr(slash + 1);
        const auto units = assets_.find(folder);
        if (units != assets_.end()) {
          if (const auto it = units->second.find(asset); it != units->second.end()) {
            out = it->second.asset;
            return {};
          }
        }
        const std::string file = folder + "/" + asset + ".json";
        return what + " refers to nothing: there is no " + (IsPlainName(file) ? file : std::string("such file"));
      }
    }
    const auto found = templates_.find(name);
    if (found == templates_.end()) {
      if (name.starts_with("scenes/")) return what + ": a scene cannot be referred to, only templates and assets";
      return what + " refers to nothing: there is no template " + Quote(name);
    }
    EnsureStructure(found->second);
    out = found->second.root;
    return {};
  }

  // A "set" key is `[path:]Type.field`, `[path:]Type[n].field` or `[path:]property`: the
  // path (names from the instance, "Child/Grandchild") picks an object of the copied tree,
  // `Type[n]` its n-th component of that type (from 0), and a property is one of the
  // object's own (active, tag, position, rotation, scale). "#" references in the values
  // start from the file's root, like every other reference of the file.
  void ApplySet(Unit& unit, const PendingSet& pending) {
    struct Touched {
      const TypeInfo* type;
      Component* component;
      std::string prefix;
      bool operator==(const Touched& other) const { return component == other.component; }
    };
    std::vector<Touched> touched;
    for (const auto& item : pending.data->items()) {
      const std::string& key = item.key();
      const std::string at = Prefix(unit, pending.objectPath) + ": set " + Quote(key);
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
    for (const Touched& t : touched) RunApply(*t.type, *t.component, t.prefix);
  }

  Registry& registry_;
  fs::path directory_;
  AssetContents& out_;
  std::map<std::string, Unit, std::less<>> templates_;
  std::map<std::string, Unit, std::less<>> scenes_;
  std::map<std::string, std::map<std::string, Unit, std::less<>>, std::less<>> assets_;
  // Templates being built, outermost first (for the message of a loop).
  std::vector<std::string> building_;
  static constexpr int kMaxDepth = 256;
  int depth_ = 0;
};

}  // namespace

bool AssetLoader::Load(Registry& registry, const std::filesystem::path& directory, AssetContents& out, std::string& error) {
  AssetContents fresh;
  try {
    Builder(registry, directory, fresh).Run();
  } catch (const Fault& fault) {
    error = fault.message;
    return false;
  } catch (const std::exception& e) {
    error = "assets folder " + QuoteFolder(directory) + ": " + e.what();
    return false;
  }
  out = std::move(fresh);
  return true;
}

}  // namespace platform
