#pragma once
// Inside platform/data only: the builder of one load of an assets directory, which
// `AssetLoader::Load` runs. Its code is one file a job: AssetBuilder.cpp (the order of the
// load, the structure of objects and nested copies, the needs), AssetBuilderDiscovery.cpp
// (the files of the folder and what each is), AssetBuilderValues.cpp (data values into
// fields), AssetBuilderReferences.cpp ("#path" and "@name" references) and
// AssetBuilderOverrides.cpp (a template instance's "set" table).

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/data/AssetLoader.h"
#include "platform/data/Json.h"
#include "platform/math/Types.h"

namespace platform::assets_detail {

// The first fault of a load. Thrown from wherever it is found and caught once in
// `AssetLoader::Load`, so deep recursion through nested templates needs no error plumbing.
struct Fault {
  std::string message;
};

[[noreturn]] inline void Fail(std::string message) { throw Fault{std::move(message)}; }

// What a message quotes of a data file's keys, values and names: at most this many bytes,
// control characters escaped (a 10 MB key is not echoed, and no escape sequence reaches a
// terminal). Object paths, which join names, may be longer.
constexpr std::size_t kQuotedBytes = 64;
constexpr std::size_t kQuotedPathBytes = 160;
// Folder names come from the file system, not from a file's text: quoted whole.
constexpr std::size_t kQuotedFolderBytes = 4096;

std::string Quote(std::string_view text);
std::string QuotePath(std::string_view path);
std::string QuoteFolder(const std::filesystem::path& folder);
// "A/B" from a parent's path and a name ("B" under the empty path).
std::string Join(const std::string& parentPath, const std::string& name);
// The names of "A/B/C", empty names kept (the caller names them as a fault).
std::vector<std::string_view> SplitPath(std::string_view path);
// A data value with no field to guide it: texts stay texts (built without recursion).
FieldValue Plain(const Json& root);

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

// Builds every file of one assets directory into `out`. Order: asset objects and template
// roots are made first (so any "@" reference finds its target), then asset fields, then each
// template (a nested template is completed before it is copied), then the scenes. A fault
// throws `Fault`; `out` is then to be dropped.
class AssetBuilder {
 public:
  AssetBuilder(Registry& registry, std::filesystem::path directory, AssetContents& out)
      : registry_(registry), directory_(std::move(directory)), out_(out) {}

  void Run();

 private:
  // ---- The files (AssetBuilderDiscovery.cpp) ----
  void Discover();
  void AddFile(const std::string& relative);

  // ---- The order of the load, the structure and the needs (AssetBuilder.cpp) ----
  void PrepareAsset(Unit& unit);
  void PrepareTemplate(Unit& unit);
  static std::string Stem(const Unit& unit);
  void EnsureStructure(Unit& unit);
  void EnsureComplete(Unit& unit);
  std::string Loop(const std::string& name) const;
  static std::string Prefix(const Unit& unit, const std::string& objectPath);
  void BuildScene(Unit& unit);
  void BuildObject(Unit& unit, const Json& data, GameObject& node, const std::string& parentPath,
                   const std::string& defaultName);
  static bool ReadVec3(const Json& value, Vec3& out);
  static bool SetProperty(GameObject& node, const std::string& key, const Json& value, const Unit& unit,
                          const std::string& objectPath);
  void AddComponents(Unit& unit, const Json& list, GameObject& node, const std::string& path);
  static void Grow(Unit& unit, const std::string& path, std::size_t count, const std::string& what);
  void CheckSiblings(const Unit& unit);
  void CheckNamedObjects(const Unit& unit);
  static void Collect(GameObject& object, const std::string& path,
                      std::vector<std::pair<GameObject*, std::string>>& out);
  static std::string FindNeeded(const std::vector<std::pair<GameObject*, std::string>>& all,
                                const NeededObject& need);

  // ---- Values into fields (AssetBuilderValues.cpp) ----
  void AssignValues(Unit& unit);
  void AssignComponent(Unit& unit, const PendingComponent& pending);
  void AssignAsset(Unit& unit);
  void SetMember(Unit& unit, Object& target, const TypeInfo& type, const std::string& key, const Json& value,
                 const std::string& prefix);
  static void RunApply(const TypeInfo& type, Object& target, const std::string& prefix);
  std::string Convert(Unit& unit, const Json& j, const FieldInfo& field, FieldValue& out);
  std::string ConvertRecord(Unit& unit, const Json& j, const TypeInfo& record, FieldValue& out);
  std::string ConvertRef(Unit& unit, const Json& j, FieldValue& out);

  // ---- References (AssetBuilderReferences.cpp) ----
  static std::string UniqueChild(const GameObject& parent, std::string_view name, const std::string& parentPath,
                                 const std::string& what, GameObject*& out);
  std::string ResolvePath(Unit& unit, const std::string& text, Object*& out);
  std::string ResolveName(const std::string& text, Object*& out);

  // ---- A template instance's "set" table (AssetBuilderOverrides.cpp) ----
  void ApplySet(Unit& unit, const PendingSet& pending);

  Registry& registry_;
  std::filesystem::path directory_;
  AssetContents& out_;
  std::map<std::string, Unit, std::less<>> templates_;
  std::map<std::string, Unit, std::less<>> scenes_;
  std::map<std::string, std::map<std::string, Unit, std::less<>>, std::less<>> assets_;
  // Templates being built, outermost first (for the message of a loop).
  std::vector<std::string> building_;
  static constexpr int kMaxDepth = 256;
  int depth_ = 0;
};

}  // namespace platform::assets_detail
