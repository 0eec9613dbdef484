/*
 * Turns parsed asset, template and scene files into objects in one Templates scene. Run first
 * creates every asset and template root, then fills them, then builds the scenes and hands out the
 * result. Each template or scene goes through two stages: BuildObject makes the object tree and
 * queues components and "set" tables on the unit, and AssignValues then works on the finished
 * tree, followed by the checks. Templates are built on demand when another file places one, with
 * Progress marks and building_ guarding against loops. A fault ends in Fail, and the code after
 * each check relies on it not returning.
 */
#include "platform/data/AssetBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "platform/data/TemplateCopy.h"
#include "platform/math/Mathf.h"
#include "platform/math/Text.h"

namespace platform::assets_detail {

namespace fs = std::filesystem;

std::string Quote(std::string_view text) { return QuoteForMessage(text, kQuotedBytes); }
std::string QuotePath(std::string_view path) { return QuoteForMessage(path, kQuotedPathBytes); }
std::string QuoteFolder(const fs::path& folder) { return QuoteForMessage(folder.generic_string(), kQuotedFolderBytes); }

std::string Join(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

namespace {

constexpr std::string_view kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"template", "set"};

bool IsOneOf(std::string_view key, const auto& keys) { return std::find(std::begin(keys), std::end(keys), key) != std::end(keys); }

}  // namespace

void AssetBuilder::Run() {
  std::error_code ec;
  // With the error_code overload a path that cannot be examined gives false instead of throwing,
  // and so ends in the same message.
  if (!fs::is_directory(directory_, ec)) {
    Fail("assets folder " + QuoteFolder(directory_) + " does not exist or is not a folder");
  }
  out_.scene = std::make_unique<Scene>(registry_, Scene::Kind::Templates, "Templates");
  Discover();
  // All asset objects and template roots are made before any values are assigned, so a reference
  // can point at a unit whose own turn comes later.
  for (auto& [folder, units] : assets_)
    for (auto& [name, unit] : units) PrepareAsset(unit);
  for (auto& [name, unit] : templates_) PrepareTemplate(unit);
  for (auto& [folder, units] : assets_)
    for (auto& [name, unit] : units) AssignAsset(unit);
  for (auto& [name, unit] : templates_) EnsureComplete(unit);
  for (auto& [name, unit] : scenes_) BuildScene(unit);

  // Published last, when every file has passed. The maps hold raw pointers: assets are owned by
  // out_.assets, and the objects were made by out_.scene.
  for (auto& [name, unit] : templates_) out_.templates.emplace(name, unit.root);
  for (auto& [folder, units] : assets_)
    for (auto& [name, unit] : units) out_.assetsByFolder[folder].emplace(name, unit.asset);
  for (auto& [name, unit] : scenes_) out_.scenes.emplace(name, unit.roots);
}

void AssetBuilder::PrepareAsset(Unit& unit) {
  if (!unit.doc.is_object()) {
    Fail(unit.display + ": an asset file holds one table of fields, found " + JsonKindName(unit.doc));
  }
  if (!unit.assetType->create) Fail(unit.display + ": assets of type " + unit.assetType->name + " cannot be created");
  std::unique_ptr<Object> made = unit.assetType->create();
  unit.asset = made.get();
  out_.assets.push_back(std::move(made));
}

// Accepts one table or a list holding exactly one. rootData points into unit.doc, as the queued
// component entries and sets do later, so the document must stay unchanged until the values are
// assigned.
void AssetBuilder::PrepareTemplate(Unit& unit) {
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

// The part after the last slash: "ui/Button" gives "Button", a name without a slash is returned
// whole.
std::string AssetBuilder::Stem(const Unit& unit) {
  const auto slash = unit.name.rfind('/');
  return slash == std::string::npos ? unit.name : unit.name.substr(slash + 1);
}

void AssetBuilder::EnsureStructure(Unit& unit) {
  // A template whose structure is running is one this load is inside of; its root exists,
  // which is all a reference needs.
  if (unit.structure != Progress::NotStarted) return;
  unit.structure = Progress::Running;
  // building_ holds the templates being worked on, outermost first, so that Loop can print the
  // chain.
  building_.push_back(unit.name);
  BuildObject(unit, *unit.rootData, *unit.root, "", Stem(unit));
  building_.pop_back();
  unit.structure = Progress::Done;
}

// Brings a template to the state in which it may be copied: tree, values and sibling check done.
// Values are marked Running before the work, so a call that comes back here in the meantime does
// not assign them twice.
void AssetBuilder::EnsureComplete(Unit& unit) {
  EnsureStructure(unit);
  if (unit.values != Progress::NotStarted) return;
  unit.values = Progress::Running;
  building_.push_back(unit.name);
  AssignValues(unit);
  CheckSiblings(unit);
  building_.pop_back();
  unit.values = Progress::Done;
}

std::string AssetBuilder::Loop(const std::string& name) const {
  std::string chain;
  // With A, B, C being built and B asked for again, the text is "B -> C -> B: a template cannot
  // contain itself"; A is left out because it is not part of the loop.
  auto it = std::find(building_.begin(), building_.end(), name);
  for (; it != building_.end(); ++it) chain += *it + " -> ";
  return chain + name + ": a template cannot contain itself";
}

std::string AssetBuilder::Prefix(const Unit& unit, const std::string& objectPath) {
  return unit.display + ": object " + QuotePath(objectPath);
}

// The checks come in order of reach: CheckSiblings looks at one object at a time, while
// CheckNamedObjects needs every root of the scene expanded, nested templates included, and so runs
// last.
void AssetBuilder::BuildScene(Unit& unit) {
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

// Builds one object and, by recursion, all below it. The order matters: the template copy comes
// first, then the object's own name, tag, pose, components and children are laid over it.
// Component values and "set" tables are only queued here.
void AssetBuilder::BuildObject(Unit& unit, const Json& data, GameObject& node, const std::string& parentPath,
    const std::string& defaultName) {
  const auto nameIt = data.find("name");
  const bool named = nameIt != data.end() && nameIt->is_string();
  // Provisional, for messages: an unnamed instance gets its real name from the template only after
  // the copy, and the path is then joined again.
  std::string path = Join(parentPath, named ? nameIt->get<std::string>() : defaultName);
  // Building recurses through children and nested templates; a runaway file must not
  // exhaust the stack.
  struct Depth {
    int& depth;
    // The pre-increment yields the counter itself, so the reference binds to depth_; the
    // destructor counts down on every way out, an exception included. depth_ is shared with nested
    // templates, whose levels add up.
    explicit Depth(int& d) : depth(++d) {}
    ~Depth() { --depth; }
  } depth(depth_);
  if (depth_ > kMaxDepth) Fail(Prefix(unit, path) + ": objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
  const bool instance = data.contains("template");
  for (const auto& item : data.items()) {
    const std::string& key = item.key();
    if (IsOneOf(key, kObjectKeys) || (instance && IsOneOf(key, kInstanceKeys))) continue;
    // Of the two instance keys only "set" can get here: an object with "template" counts as an
    // instance and passed above.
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
    // Must be tested before EnsureComplete, which does not wait for a Running structure and would
    // let a half-built tree be copied.
    if (nested.structure == Progress::Running || nested.values == Progress::Running) {
      Fail(Prefix(unit, path) + ": field \"template\": " + Loop(nested.name));
    }
    EnsureComplete(nested);
    // Counted before the copy, so an oversized file is refused without making the objects.
    // nested.objects is already the expanded count: a template of 100 objects placed three times
    // adds 300.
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

  // Runs after the template copy, so that the instance's own values replace the copied ones; keys
  // left out keep the template's.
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
      // Added to whatever children the template copy brought; nothing is replaced by name.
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
bool AssetBuilder::ReadVec3(const Json& value, Vec3& out) {
  if (!value.is_array() || value.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    const Json& element = value[static_cast<std::size_t>(i)];
    if (!element.is_number()) return false;
    const double d = element.get<double>();
    // The test is a negated <= so that NaN fails too. 1e39 is beyond the largest float (about
    // 3.4e38) and is refused instead of turning into infinity. On false, out may hold the elements
    // read so far.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

// An object's own property: tag, active, position, rotation (Euler degrees) or scale.
// False when `key` is none of them. The message's prefix is made only for a fault: this
// runs for every object of every file.
bool AssetBuilder::SetProperty(GameObject& node, const std::string& key, const Json& value, const Unit& unit,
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
    // Reached only for a fault: the slower field path is run for its wording, and the fixed text
    // covers the case where it finds nothing wrong.
    const std::string why = fields::AssignFloats(Plain(value), &v.x, 3, 3);
    fail(why.empty() ? std::string("expected a list of 3 numbers") : why);
  }
  Transform* t = node.transform();
  if (key == "position") t->SetLocalPosition(v);
  else if (key == "rotation") t->SetLocalRotation(Euler(v.x, v.y, v.z));
  else t->SetLocalScale(v);
  return true;
}

// Attaches each listed component with its starting values; of the entry only "type" and "enabled"
// are used here, the rest waits for the value stage, when objects further down the file exist too.
void AssetBuilder::AddComponents(Unit& unit, const Json& list, GameObject& node, const std::string& path) {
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
    // A second Transform would break the rule of exactly one per object, so the pose is written on
    // the object itself.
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

// Counts `count` more objects into `unit`, which expands to at most kMaxObjectsPerFile; `what`
// starts the message about the object that would pass it.
void AssetBuilder::Grow(Unit& unit, const std::string& path, std::size_t count, const std::string& what) {
  // Subtracting from the limit avoids the overflow that adding count first could bring, and does
  // not wrap as long as unit.objects stays within the limit, which this check keeps true. With 10
  // places left a count of 10 passes and 11 fails.
  if (count > AssetLoader::kMaxObjectsPerFile - unit.objects) {
    Fail(Prefix(unit, path) + ": " + what + "takes the file past " + std::to_string(AssetLoader::kMaxObjectsPerFile) +
         " objects, the most one template or scene expands to");
  }
  unit.objects += count;
}

// Every component written in this file (those of nested templates were checked with
// their own file) has the siblings it needs; all of the file's components exist by now.
void AssetBuilder::CheckSiblings(const Unit& unit) {
  for (const PendingComponent& pending : unit.components) {
    const TypeInfo& type = *pending.component->type();
    if (type.needs.empty()) continue;
    const std::string why = type.MissingSibling(*pending.component->gameObject());
    if (!why.empty()) Fail(Prefix(unit, pending.objectPath) + ": component " + type.name + ": " + why);
  }
}

// Every component of the scene, nested templates' included, finds the objects it names.
void AssetBuilder::CheckNamedObjects(const Unit& unit) {
  // Gathered once and searched for every need. The list covers only this scene, as a search of the
  // shared store would also meet templates and other scenes.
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

// Depth first, each object before its children, so the list follows the hierarchy order. A root's
// path is its bare name, its child's "Root/Child".
void AssetBuilder::Collect(GameObject& object, const std::string& path,
                           std::vector<std::pair<GameObject*, std::string>>& out) {
  out.emplace_back(&object, path);
  const Transform* t = object.transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    Collect(*child, path + "/" + child->name(), out);
  }
}

// Empty when the scene holds an object `need` names (with the component it asks for),
// found as GameObject::Find finds it: a plain name anywhere, "A/B" from a root named A.
std::string AssetBuilder::FindNeeded(const std::vector<std::pair<GameObject*, std::string>>& all,
                                     const NeededObject& need) {
  const bool isPath = need.name.find('/') != std::string::npos;
  bool named = false;
  for (const auto& [object, path] : all) {
    const bool match = isPath ? path == need.name : object->name() == need.name;
    if (!match) continue;
    // The search goes on after a match without the component, since names may repeat: of two
    // objects called Canvas, the second may carry it. The flag only chooses the message.
    named = true;
    if (!need.matches) return {};
    for (const auto& c : object->components())
      if (need.matches(*c)) return {};
  }
  if (need.typeName.empty()) return "needs object " + Quote(need.name) + " in the scene";
  const std::string wanted = "needs object " + Quote(need.name) + " with component " + need.typeName + " in the scene";
  return named ? wanted + ": " + Quote(need.name) + " has no " + need.typeName : wanted;
}

}  // namespace platform::assets_detail
