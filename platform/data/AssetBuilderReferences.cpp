/*
 * Turns the text of a reference into the object it points to. ResolvePath follows "#" paths
 * through the objects of the current file, one name at a time with UniqueChild, while ResolveName
 * looks "@" names up in the asset and template maps. All three report failure by returning a
 * reason, and an empty string means that the out parameter is set.
 */
#include "platform/data/AssetBuilder.h"

#include <algorithm>

namespace platform::assets_detail {

// Returns at least one part: "A//B" gives "A", "" and "B", and an empty path gives one empty part.
// The parts are views into the caller's text, which must outlive them.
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

namespace {

// True for a short text of printable ASCII, which a message may show without quotes.
bool IsPlainName(std::string_view text) {
  // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above 0x7E.
  return text.size() <= kQuotedBytes && std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

// The one child of `parent` named `name`; a missing or repeated name is the reason.
std::string AssetBuilder::UniqueChild(const GameObject& parent, std::string_view name, const std::string& parentPath,
    const std::string& what, GameObject*& out) {
  // The loop goes on after the first match in order to count duplicates. With two matches, out
  // already holds the first one although a reason is returned, so callers must check the reason
  // before using it.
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
std::string AssetBuilder::ResolvePath(Unit& unit, const std::string& text, Object*& out) {
  const std::string what = Quote(text);
  if (unit.kind == UnitKind::Asset) return what + ": an asset file has no objects for a \"#\" path to refer to";
  const std::string_view path = std::string_view(text).substr(1);
  std::vector<std::string_view> parts;
  // SplitPath would turn an empty path into one empty name, which the check below rejects;
  // skipping it lets "#" mean the root of a template.
  if (!path.empty()) parts = SplitPath(path);
  for (std::string_view part : parts)
    if (part.empty()) return what + " is not a path of names (\"#Child/Grandchild\")";
  // The starting point for templates; for a scene the root matched by the first name replaces it.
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
    // The first name is used up by the root. In a scene "#Car/Wheel" starts at root Car and looks
    // for Wheel below it; in a template both names are looked up as children, starting from the
    // template's root.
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
std::string AssetBuilder::ResolveName(const std::string& text, Object*& out) {
  const std::string name = text.substr(1);
  const std::string what = Quote(text);
  if (name.empty()) return what + " names nothing (\"@templates/Name\" or \"@materials/Name\")";
  if (const auto slash = name.find('/'); slash != std::string::npos) {
    const std::string folder = name.substr(0, slash);
    // A registered folder settles the matter: a missing asset is an error here, without a second
    // try among the templates.
    if (registry_.FindAssetFolder(folder)) {
      const std::string asset = name.substr(slash + 1);
      // Looked up with find, since operator[] would add an empty map for a folder that has no
      // files.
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
    // Tested only after the template lookup fails, and without consulting the scene map, so the
    // answer is the same whether or not such a scene exists.
    if (name.starts_with("scenes/")) return what + ": a scene cannot be referred to, only templates and assets";
    return what + " refers to nothing: there is no template " + Quote(name);
  }
  // The structure is ensured before the root is handed out.
  EnsureStructure(found->second);
  out = found->second.root;
  return {};
}

}  // namespace platform::assets_detail
