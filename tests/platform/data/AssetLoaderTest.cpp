// Every fault of a data file fails the load with one message naming the file, the object
// path and the field, and leaves nothing of the load behind.

#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/data/AssetStore.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using datatest::TempFolder;

// Feeds small broken data folders to AssetStore::Load and checks the fault text, then covers
// nearby loads that must succeed. A FaultCase carries the files and the expected message; the
// parameterised test writes the files into a TempFolder, loads it and compares the error after the
// folder's path. The registry decides which component and asset types the data may use, so the
// fixtures fill it in their constructors, before a store is built from it. A failed load must
// leave the live object count as it was, the store unloaded and the log empty.
struct FaultCase {
  const char* label;
  std::vector<std::pair<std::string, std::string>> files;
  // The message after "<folder>/": the file, then the object path and the field. When
  // `whole` is false the message must start with it (parse errors, whose tail is nlohmann's).
  std::string message;
  bool whole = true;
};

// Lets GoogleTest print a failing case by its label instead of dumping the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

// A template with one Pixel, for cases that need something valid around the fault.
const std::pair<std::string, std::string> kBlock{"templates/Block.json",
                                                 R"({ "components": [{ "type": "Pixel" }], "children": [{ "name": "Body" }] })"};

// Object paths start at the root, which takes the file's name when it has none. An unnamed child
// is "GameObject", and an unnamed instance of templates/Block is "Block". Where a row has two
// faults, as with the mass of -1 and drag of -3, only the first is expected. In the mutual
// nesting, A is built first and opens B, so the fault is reported in B, with the chain A, B, A.
// The "after a set" row has a valid template with high 5 and sets value to 9, so the combined
// check must run again once the set is applied.
const FaultCase kFaults[] = {
    {"not JSON", {{"templates/A.json", "{\n  \"name\": \"A\",\n}"}}, "templates/A.json: parse error at line 3, column 1", false},
    {"repeated key", {{"templates/A.json", R"({ "name": "A", "name": "B" })"}},
     "templates/A.json: key \"name\" appears twice in one object"},
    {"unknown component type",
     {{"templates/Level1.json", R"({ "children": [{ "name": "Track", "components": [{ "type": "Pixle" }] }] })"}},
     "templates/Level1.json: object \"Level1/Track\": component \"Pixle\": unknown component type"},
    {"asset type used as a component", {{"templates/A.json", R"({ "components": [{ "type": "Material" }] })"}},
     "templates/A.json: object \"A\": component \"Material\": Material is not a component type"},
    {"transform as a component", {{"templates/A.json", R"({ "components": [{ "type": "Transform" }] })"}},
     "templates/A.json: object \"A\": component \"Transform\": every object has its transform; set \"position\", "
     "\"rotation\" and \"scale\" on the object"},
    {"component without type", {{"templates/A.json", R"({ "components": [{ "speed": 1 }] })"}},
     "templates/A.json: object \"A\": components[0]: missing \"type\", the component type's name"},
    {"unknown field", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "sped": 1 }] })"}},
     "templates/A.json: object \"A\": component Pixel: unknown field \"sped\""},
    {"runtime field", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "state": 1 }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"state\": is not set from data"},
    {"wrong value kind",
     {{"templates/Level1.json",
       R"({ "children": [{ "name": "Track", "children": [{ "name": "Part2", "components": [{ "type": "Pixel", "speed": "fast" }] }] }] })"}},
     "templates/Level1.json: object \"Level1/Track/Part2\": component Pixel: field \"speed\": expected a number, found a text"},
    {"enum value unknown", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "mode": "Flying" }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"mode\": no value named \"Flying\""},
    {"enabled not a boolean", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "enabled": 0 }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"enabled\": expected a boolean, found a number"},
    {"position of two numbers", {{"templates/A.json", R"({ "children": [{ "name": "B", "position": [1, 2] }] })"}},
     "templates/A.json: object \"A/B\": field \"position\": expected a list of 3 numbers, found a list of 2"},
    {"name not a text", {{"templates/A.json", R"({ "children": [{ "name": 3 }] })"}},
     "templates/A.json: object \"A/GameObject\": field \"name\": expected a text, found a number"},
    {"unknown key in an object", {{"templates/A.json", R"({ "children": [{ "name": "B", "positon": [0, 0, 0] }] })"}},
     "templates/A.json: object \"A/B\": unknown key \"positon\""},
    {"set on a plain object", {{"templates/A.json", R"({ "set": { "Pixel.speed": 1 } })"}},
     "templates/A.json: object \"A\": \"set\" is only for template instances (objects with \"template\")"},
    {"reference to nothing (path)",
     {{"templates/A.json", R"({ "components": [{ "type": "Linker", "first": "#Body/Tip" }], "children": [{ "name": "Body" }] })"}},
     "templates/A.json: object \"A\": component Linker: field \"first\": \"#Body/Tip\" refers to nothing: \"A/Body\" has "
     "no child \"Tip\""},
    {"reference to nothing (template)", {{"templates/A.json", R"({ "components": [{ "type": "Linker", "prefab": "@templates/Nope" }] })"}},
     "templates/A.json: object \"A\": component Linker: field \"prefab\": \"@templates/Nope\" refers to nothing: there is "
     "no template \"templates/Nope\""},
    {"reference to nothing (asset)", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "material": "@materials/Green" }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"material\": \"@materials/Green\" refers to nothing: there "
     "is no materials/Green.json"},
    {"reference of the wrong type", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "material": "#" }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"material\": the reference is not a TestMaterial"},
    {"component reference to an object without it",
     {{"templates/A.json", R"({ "components": [{ "type": "Linker", "pixel": "#Body" }], "children": [{ "name": "Body" }] })"}},
     "templates/A.json: object \"A\": component Linker: field \"pixel\": object \"Body\" has no Pixel component"},
    {"text where a reference goes", {{"templates/A.json", R"({ "components": [{ "type": "Linker", "first": "Body" }] })"}},
     "templates/A.json: object \"A\": component Linker: field \"first\": expected a reference (\"#Child/Name\" or "
     "\"@folder/Name\"), found the text \"Body\""},
    {"bad element of a reference list",
     {{"templates/A.json", R"({ "components": [{ "type": "Linker", "parts": ["#", "#Nope"] }] })"}},
     "templates/A.json: object \"A\": component Linker: field \"parts\": element 1: \"#Nope\" refers to nothing: \"A\" "
     "has no child \"Nope\""},
    {"bad reference inside a record", {{"templates/A.json", R"({ "components": [{ "type": "Linker", "route": [{ "at": "#X" }] }] })"}},
     "templates/A.json: object \"A\": component Linker: field \"route\": element 0: at: \"#X\" refers to nothing: \"A\" "
     "has no child \"X\""},
    {"unknown field of a record", {{"templates/A.json", R"({ "components": [{ "type": "Linker", "route": [{ "speed": 1 }] }] })"}},
     "templates/A.json: object \"A\": component Linker: field \"route\": element 0: unknown field \"speed\" of Waypoint"},
    {"ambiguous path",
     {{"templates/A.json",
       R"({ "components": [{ "type": "Linker", "first": "#Row/Cell" }],
            "children": [{ "name": "Row", "children": [{ "name": "Cell" }, { "name": "Cell" }] }] })"}},
     "templates/A.json: object \"A\": component Linker: field \"first\": \"#Row/Cell\" is ambiguous: \"A/Row\" has 2 "
     "children named \"Cell\""},
    {"unknown nested template", {{"templates/A.json", R"({ "children": [{ "template": "templates/Nope" }] })"}},
     "templates/A.json: object \"A/GameObject\": field \"template\": there is no template \"templates/Nope\""},
    {"templates nesting each other",
     {{"templates/A.json", R"({ "children": [{ "name": "HoldsB", "template": "templates/B" }] })"},
      {"templates/B.json", R"({ "children": [{ "name": "HoldsA", "template": "templates/A" }] })"}},
     "templates/B.json: object \"B/HoldsA\": field \"template\": templates/A -> templates/B -> templates/A: a template "
     "cannot contain itself"},
    {"template nesting itself", {{"templates/A.json", R"({ "children": [{ "name": "Me", "template": "templates/A" }] })"}},
     "templates/A.json: object \"A/Me\": field \"template\": templates/A -> templates/A: a template cannot contain itself"},
    {"template file with two roots", {{"templates/A.json", R"([{ "name": "A" }, { "name": "B" }])"}},
     "templates/A.json: a template file holds exactly one root object, found a list of 2"},
    {"template file with no root", {{"templates/A.json", "[]"}},
     "templates/A.json: a template file holds exactly one root object, found a list of 0"},
    {"template file holding a text", {{"templates/A.json", R"("A")"}},
     "templates/A.json: a template file holds exactly one root object, found a text"},
    {"set path to nothing", {kBlock, {"templates/A.json", R"({ "children": [{ "template": "templates/Block", "set": { "Body/Tip:active": false } }] })"}},
     "templates/A.json: object \"A/Block\": set \"Body/Tip:active\": \"Body/Tip\" refers to nothing: \"A/Block/Body\" has "
     "no child \"Tip\""},
    {"set on a missing component", {kBlock, {"templates/A.json", R"({ "children": [{ "template": "templates/Block", "set": { "Body:Pixel.speed": 1 } }] })"}},
     "templates/A.json: object \"A/Block/Body\": set \"Body:Pixel.speed\": the object has no Pixel component"},
    {"set of a wrong value kind", {kBlock, {"templates/A.json", R"({ "children": [{ "template": "templates/Block", "name": "B", "set": { "Pixel.count": 1.5 } }] })"}},
     "templates/A.json: object \"A/B\": component Pixel: field \"count\": expected a whole number"},
    {"set of an unknown field", {kBlock, {"templates/A.json", R"({ "children": [{ "template": "templates/Block", "set": { "Pixel.sped": 1 } }] })"}},
     "templates/A.json: object \"A/Block\": component Pixel: unknown field \"sped\""},
    {"set of an unknown type", {kBlock, {"templates/A.json", R"({ "children": [{ "template": "templates/Block", "set": { "Pixle.speed": 1 } }] })"}},
     "templates/A.json: object \"A/Block\": set \"Pixle.speed\": \"Pixle\" is not a component type"},
    {"set of an unknown property", {kBlock, {"templates/A.json", R"({ "children": [{ "template": "templates/Block", "set": { "Body:visible": 1 } }] })"}},
     "templates/A.json: object \"A/Block\": set \"Body:visible\": \"visible\" is neither Type.field nor one of the "
     "object's active, tag, position, rotation and scale"},
    {"scene path to a missing root", {{"scenes/Main.json", R"({ "objects": [{ "name": "A", "components": [{ "type": "Linker", "first": "#B" }] }] })"}},
     "scenes/Main.json: object \"A\": component Linker: field \"first\": \"#B\" refers to nothing: the scene has no root "
     "object \"B\""},
    {"scene as a bare list", {{"scenes/Main.json", R"([{ "name": "A" }])"}},
     "scenes/Main.json: a scene file is a table { \"objects\": [ ... ] }, found a list"},
    {"scene with an unknown key", {{"scenes/Main.json", R"({ "objects": [], "camera": 1 })"}},
     "scenes/Main.json: unknown key \"camera\""},
    {"scene referred to", {{"templates/A.json", R"({ "components": [{ "type": "Linker", "prefab": "@scenes/Main" }] })"}, {"scenes/Main.json", R"({ "objects": [] })"}},
     "templates/A.json: object \"A\": component Linker: field \"prefab\": \"@scenes/Main\": a scene cannot be referred to, "
     "only templates and assets"},
    {"material field of a wrong kind", {{"materials/Red.json", R"({ "color": "red" })"}},
     "materials/Red.json: Material \"Red\": field \"color\": expected a list of 3 or 4 numbers, found a text"},
    {"material key refused by its extra hook", {{"materials/Red.json", R"({ "tint": [1, 0, 0] })"}},
     "materials/Red.json: Material \"Red\": field \"tint\": unknown field (named colours start with \"_\")"},
    {"asset file holding a list", {{"materials/Red.json", R"({ "shader": "Unlit", "color": [1, 0, 0], "_Main": [0, 0, 0] })"}, {"materials/Odd.json", R"([1])"}},
     "materials/Odd.json: an asset file holds one table of fields, found a list"},

    // ---- Values outside the range their field states ----
    {"negative count", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "count": -1 }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"count\": must be 0..1000, found -1"},
    {"count above its cap", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "count": 5000 }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"count\": must be 0..1000, found 5000"},
    {"integer count given 1e20", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "count": 1e20 }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"count\": the number is out of range"},
    {"colour channel above 1", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "color": [1, 2, 0] }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"color\": g: must be 0..1, found 2"},
    {"choice given 99", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "mode": 99 }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"mode\": 99 is not one of Still (0), Moving (1)"},
    {"choice given 1e20", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "mode": 1e20 }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"mode\": 1e+20 is not one of Still (0), Moving (1)"},
    {"choice given a negative number", {{"templates/A.json", R"({ "components": [{ "type": "Pixel", "mode": -1 }] })"}},
     "templates/A.json: object \"A\": component Pixel: field \"mode\": -1 is not one of Still (0), Moving (1)"},
    {"fill amount above 1", {{"templates/A.json", R"({ "children": [{ "name": "Bar", "components": [{ "type": "Gauge", "fill": 1.5 }] }] })"}},
     "templates/A.json: object \"A/Bar\": component Gauge: field \"fill\": must be 0..1, found 1.5"},
    {"fill amount below 0", {{"templates/A.json", R"({ "components": [{ "type": "Gauge", "fill": -0.25 }] })"}},
     "templates/A.json: object \"A\": component Gauge: field \"fill\": must be 0..1, found -0.25"},
    {"size of 0 where sizes are above 0", {{"templates/A.json", R"({ "components": [{ "type": "Gauge", "sizes": [1, 0] }] })"}},
     "templates/A.json: object \"A\": component Gauge: field \"sizes\": element 1: must be above 0, found 0"},
    {"list longer than its cap", {{"templates/A.json", R"({ "components": [{ "type": "Gauge", "sizes": [1, 1, 1, 1, 1] }] })"}},
     "templates/A.json: object \"A\": component Gauge: field \"sizes\": holds 5 elements, at most 4"},
    {"value refused by the field's check", {{"templates/A.json", R"({ "components": [{ "type": "Gauge", "label": "" }] })"}},
     "templates/A.json: object \"A\": component Gauge: field \"label\": must not be empty"},
    {"combination refused by the apply step",
     {{"templates/A.json", R"({ "components": [{ "type": "Gauge", "low": 0, "high": 5, "value": 7 }] })"}},
     "templates/A.json: object \"A\": component Gauge: field \"value\": 7 is outside low..high 0..5"},
    {"combination refused after a set",
     {{"templates/Bar.json", R"({ "components": [{ "type": "Gauge", "high": 5 }] })"},
      {"templates/A.json", R"({ "children": [{ "template": "templates/Bar", "name": "Left", "set": { "Gauge.value": 9 } }] })"}},
     "templates/A.json: object \"A/Left\": component Gauge: field \"value\": 9 is outside low..high 0..5"},
    {"set of a value out of range", {kBlock, {"templates/A.json", R"({ "children": [{ "template": "templates/Block", "set": { "Pixel.count": -3 } }] })"}},
     "templates/A.json: object \"A/Block\": component Pixel: field \"count\": must be 0..1000, found -3"},
    {"negative mass and drag in a scene",
     {{"scenes/Main.json", R"({ "objects": [{ "name": "Crate", "components": [{ "type": "Rigidbody", "mass": -1, "drag": -3 }] }] })"}},
     "scenes/Main.json: object \"Crate\": component Rigidbody: field \"mass\": must be above 0, found -1"},
    {"zero mass", {{"templates/A.json", R"({ "components": [{ "type": "Rigidbody", "mass": 0 }] })"}},
     "templates/A.json: object \"A\": component Rigidbody: field \"mass\": must be above 0, found 0"},
    {"negative drag", {{"templates/A.json", R"({ "components": [{ "type": "Rigidbody", "drag": -3 }] })"}},
     "templates/A.json: object \"A\": component Rigidbody: field \"drag\": must be at least 0, found -3"},
    {"negative angular drag", {{"templates/A.json", R"({ "components": [{ "type": "Rigidbody", "angularDrag": -0.5 }] })"}},
     "templates/A.json: object \"A\": component Rigidbody: field \"angularDrag\": must be at least 0, found -0.5"},
    {"box size with a negative side", {{"templates/A.json", R"({ "components": [{ "type": "BoxCollider", "size": [1, -1, 1] }] })"}},
     "templates/A.json: object \"A\": component BoxCollider: field \"size\": y: must be 0..10000, found -1"},
    {"negative sphere radius", {{"templates/A.json", R"({ "components": [{ "type": "SphereCollider", "radius": -0.5 }] })"}},
     "templates/A.json: object \"A\": component SphereCollider: field \"radius\": must be 0..10000, found -0.5"},
    {"capsule height beyond the cap", {{"templates/A.json", R"({ "components": [{ "type": "CapsuleCollider", "height": 20000 }] })"}},
     "templates/A.json: object \"A\": component CapsuleCollider: field \"height\": must be 0..10000, found 20000"},
    {"capsule axis that is no axis", {{"templates/A.json", R"({ "components": [{ "type": "CapsuleCollider", "direction": 3 }] })"}},
     "templates/A.json: object \"A\": component CapsuleCollider: field \"direction\": must be 0..2, found 3"},
    {"image fill above 1", {{"templates/A.json", R"({ "components": [{ "type": "Image", "fillAmount": 1.5 }] })"}},
     "templates/A.json: object \"A\": component Image: field \"fillAmount\": must be 0..1, found 1.5"},
    {"image fill method given 99", {{"templates/A.json", R"({ "components": [{ "type": "Image", "fillMethod": 99 }] })"}},
     "templates/A.json: object \"A\": component Image: field \"fillMethod\": 99 is not one of Horizontal (0), Vertical (1), "
     "Radial360 (2)"},
    {"slider value above its maximum", {{"templates/A.json", R"({ "components": [{ "type": "Slider", "maxValue": 5, "value": 7 }] })"}},
     "templates/A.json: object \"A\": component Slider: field \"value\": 7 is outside minValue..maxValue 0..5"},
    {"font size of 0", {{"templates/A.json", R"({ "components": [{ "type": "Text", "fontSize": 0 }] })"}},
     "templates/A.json: object \"A\": component Text: field \"fontSize\": must be 1..1000, found 0"},
    {"negative particle cap", {{"templates/A.json", R"({ "components": [{ "type": "ParticleSystem", "main": { "maxParticles": -1 } }] })"}},
     "templates/A.json: object \"A\": component ParticleSystem: field \"main\": maxParticles: must be 0..100000, found -1"},
    {"negative burst count",
     {{"templates/A.json", R"({ "components": [{ "type": "ParticleSystem", "emission": { "bursts": [{ "count": -5 }] } }] })"}},
     "templates/A.json: object \"A\": component ParticleSystem: field \"emission\": bursts: element 0: count: must be "
     "0..100000, found -5"},
    {"camera field of view of 0", {{"templates/A.json", R"({ "components": [{ "type": "Camera", "fieldOfView": 0 }] })"}},
     "templates/A.json: object \"A\": component Camera: field \"fieldOfView\": must be 1..179, found 0"},
    {"button action its target lacks",
     {{"templates/A.json", R"({ "components": [{ "type": "Button", "target": "#", "action": "OnClikPlay" }] })"}},
     "templates/A.json: object \"A\": component Button: field \"action\": no action OnClikPlay on \"A\""},
    {"flags given a bit that is no flag", {{"templates/A.json", R"({ "components": [{ "type": "Rigidbody", "constraints": 1 }] })"}},
     "templates/A.json: object \"A\": component Rigidbody: field \"constraints\": 1 is not a combination of None (0), "
     "FreezePositionX (2), FreezePositionY (4), FreezePositionZ (8), FreezeRotationX (16), FreezeRotationY (32), "
     "FreezeRotationZ (64), FreezePosition (14), FreezeRotation (112), FreezeAll (126)"},

    // ---- Components and objects a component needs ----
    {"missing required sibling", {{"templates/A.json", R"({ "children": [{ "name": "Eye", "components": [{ "type": "Seeker" }] }] })"}},
     "templates/A.json: object \"A/Eye\": component Seeker: needs component Pixel on the same object"},
    {"missing required sibling in a scene",
     {{"scenes/Main.json", R"({ "objects": [{ "name": "Board", "components": [{ "type": "Seeker" }] }] })"}},
     "scenes/Main.json: object \"Board\": component Seeker: needs component Pixel on the same object"},
    {"missing named object",
     {{"scenes/Main.json", R"({ "objects": [{ "name": "Eye", "components": [{ "type": "Pixel" }, { "type": "Seeker" }] }] })"}},
     "scenes/Main.json: object \"Eye\": component Seeker: needs object \"Board\" in the scene"},
    {"named object without the component it must carry",
     {{"scenes/Main.json",
       R"({ "objects": [{ "name": "Eye", "components": [{ "type": "Pixel" }, { "type": "Seeker" }] },
                        { "name": "Board", "children": [{ "name": "Cell" }] }] })"}},
     "scenes/Main.json: object \"Eye\": component Seeker: needs object \"Board/Cell\" with component Pixel in the "
     "scene: \"Board/Cell\" has no Pixel"},
    {"named object missing for a template copied into the scene",
     {{"templates/Eye.json", R"({ "components": [{ "type": "Pixel" }, { "type": "Seeker" }] })"},
      {"scenes/Main.json", R"({ "objects": [{ "name": "Level", "children": [{ "template": "templates/Eye" }] }] })"}},
     "scenes/Main.json: object \"Level/Eye\": component Seeker: needs object \"Board\" in the scene"},
};

// Takes its parameter through WithParamInterface because the engine fixture is already a
// GoogleTest Test, and deriving from TestWithParam as well would give it two.
class AssetLoaderFaultTest : public testing::EngineFixture, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // Runs anew for each case, since GoogleTest builds a fresh fixture per test, so no case sees
  // what another one registered or loaded.
  AssetLoaderFaultTest() {
    datatest::RegisterTestTypes(engine().registry());
    // The engine's own types, for the ranges they state (the test types keep "Material").
    RegisterPhysics(engine().registry());
    RegisterUi(engine().registry());
    // The text given to Add is the name that data files write under "type". A row that uses a
    // component absent from this constructor would get "unknown component type" in place of the
    // fault it is about.
    engine().registry().Add<Camera>("Camera");
    engine().registry().Add<ParticleSystem>("ParticleSystem");
  }
};

// The order matters: the files are on disk before the load, and the live count is taken before the
// store is made. After the load the message is compared first, then the state the failure leaves
// behind, so one run reports both a wrong text and a leak.
TEST_P(AssetLoaderFaultTest, FailsWithOneMessageNamingFileObjectAndField) {
  const FaultCase& c = GetParam();
  TempFolder folder;
  for (const auto& [file, text] : c.files) folder.Write(file, text);
  // The baseline includes whatever the fixture itself created, so the later comparison is about
  // this load alone and does not need the count to be zero.
  const std::size_t live = Object::LiveCount();
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  // ASSERT leaves the test at once if the broken data loads. The remaining checks would otherwise
  // report a wrong message and hide the real surprise, that nothing was refused.
  ASSERT_FALSE(store.Load(error));
  // The message begins with the full path of the file. generic_string gives forward slashes on
  // every platform, so a row can say "templates/A.json" and match on Windows too.
  const std::string expected = folder.path().generic_string() + "/" + c.message;
  if (c.whole) {
    EXPECT_EQ(error, expected);
  } else {
    // Compares only as many characters as the row states. substr stops at the end of a shorter
    // error, so a truncated message fails the comparison instead of throwing; the whole text is
    // printed on failure because the comparison shows only its start.
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
  }
  // Also guards the row matched by its beginning alone, whose tail comes from the JSON library and
  // is not compared above.
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  // The store is still in scope here, so objects it had kept from files read before the fault
  // would show up in this count. The row with a good materials/Red.json next to a bad Odd.json is
  // one where that can happen.
  EXPECT_EQ(Object::LiveCount(), live) << "nothing of the failed load survives";
  // Failure has to be visible in the store's state as well, not only in the return value that the
  // caller of Load may have dropped.
  EXPECT_FALSE(store.isLoaded());
  // The caller gets the text through the error argument and decides what to do with it. A second
  // copy in the log would show the same fault twice.
  EXPECT_TRUE(log().lines().empty()) << "the fault is reported, not logged";
}

// Turns each label into a legal case name, so a single row can be picked with a test filter.
// "reference to nothing (path)" becomes reference_to_nothing__path_, with one underscore for each
// space or bracket. Names must be unique after this step, so a new label has to differ from the
// others in its letters or digits.
INSTANTIATE_TEST_SUITE_P(Faults, AssetLoaderFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           std::string name;
                           // Walks the label up to its terminating zero, so a null label would
                           // crash while the tests are being registered, before any of them runs.
                           for (const char* p = info.param.label; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// For loads with data written inside the test. It registers the test types alone, which is enough
// for the Pixel, Gauge and Seeker components used below; a test that needs an engine component
// such as Rigidbody has to register it first.
class AssetLoaderTest : public testing::EngineFixture {
 protected:
  AssetLoaderTest() { datatest::RegisterTestTypes(engine().registry()); }
};

// A Seeker needs a Pixel beside it and an object "Board/Cell" with a Pixel in the scene. The first
// need can be judged inside the template, the second only in a scene. The template alone has no
// Board and must still load, while a scene that copies it without a Board is one of the faults
// above.
TEST_F(AssetLoaderTest, NeedsThatAreMetLoadAndTemplatesAreNotCheckedForSceneObjects) {
  TempFolder folder;
  // A template may rely on scene objects; only a scene that copies it is checked for them.
  folder.Write("templates/Eye.json", R"({ "components": [{ "type": "Pixel" }, { "type": "Seeker" }] })");
  // Board is listed after the Level that holds the Seeker. The load can succeed only if scene
  // needs are checked once every root is in place, so a check made while Level is being built
  // would fail here.
  folder.Write("scenes/Main.json", R"({ "objects": [
      { "name": "Level", "children": [{ "template": "templates/Eye" }] },
      { "name": "Board", "children": [{ "name": "Cell", "components": [{ "type": "Pixel" }] }] }] })");
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  // Streaming the error puts the loader's own explanation into the failure output, which a bare
  // "expected true" would not give.
  ASSERT_TRUE(store.Load(error)) << error;
  EXPECT_TRUE(log().lines().empty());
}

// The counterpart of the range faults, with values on the last allowed step. Count 1000 is the top
// of 0..1000, the colour channels are 0 and 1, mode 1 is the last choice, and fill 1 is the top of
// 0..1. Sizes must be above 0, so 0.001 stands close to the excluded end, and the list holds the
// four elements it may hold at most. With low, high and value all 2, the allowed span shrinks to
// one point and still contains the value.
TEST_F(AssetLoaderTest, ValuesAtTheEdgesOfTheirRangesLoad) {
  TempFolder folder;
  folder.Write("templates/A.json", R"({ "components": [
      { "type": "Pixel", "count": 1000, "color": [0, 1, 0], "mode": 1 },
      { "type": "Gauge", "fill": 1, "sizes": [0.001, 1, 2, 3], "low": 2, "high": 2, "value": 2 }] })");
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_TRUE(store.Load(error)) << error;
  const GameObject* a = store.FindTemplate("templates/A");
  // Ends the test here if the template was not found under its folder and file name without the
  // extension, because the next lines dereference the pointer.
  ASSERT_NE(a, nullptr);
  // Reads the number back to show that the edge value was stored as written, not merely accepted.
  EXPECT_EQ(a->GetComponent<datatest::Pixel>()->count, 1000);
  EXPECT_EQ(a->GetComponent<datatest::Gauge>()->sizes.size(), 4u);
}

// Building the store on a bad path is fine; the fault comes from Load. This differs from an empty
// folder, which loads successfully with nothing in it, so a mistyped path cannot pass for a
// project without data.
TEST_F(AssetLoaderTest, MissingFolderIsAnError) {
  AssetStore store(engine().registry(), "/nonexistent/tintrail/assets");
  std::string error;
  EXPECT_FALSE(store.Load(error));
  // There is no file to name, so the message quotes the folder itself and lacks the "<folder>/"
  // start that the faults in files have.
  EXPECT_EQ(error, "assets folder \"/nonexistent/tintrail/assets\" does not exist or is not a folder");
}

// Checks the limit on objects, which is separate from the parser's limit on brackets. Wrapping 300
// times gives 301 nested objects but only 300 * 2 + 1 = 601 levels of lists and tables, below the
// parser's 1000. The text therefore parses, and the limit of 256 objects is the one that answers.
// Fewer than 256 wraps would load, and 500 or more would meet the parser's limit first.
TEST_F(AssetLoaderTest, RunawayNestingIsAnErrorNotACrash) {
  std::string text = "{}";
  // Builds from the innermost object outwards, so the text stays valid JSON after every pass.
  for (int i = 0; i < 300; ++i) text = "{ \"name\": \"N\", \"children\": [" + text + "] }";
  TempFolder folder;
  folder.Write("templates/Deep.json", text);
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  EXPECT_FALSE(store.Load(error));
  // Searches for the reason instead of comparing the whole message, so the object path in front of
  // it is left unchecked.
  EXPECT_NE(error.find(": objects nest deeper than 256 levels"), std::string::npos) << error;
}

// Each file would break the load if it were read as a template. The text file is not JSON,
// Broken.json ends after its first brace, and "adServiceKey" is no key of an object. Success
// therefore shows that other extensions, folders starting with a dot and the settings folder are
// passed over, and that finding no data at all is not a fault.
TEST_F(AssetLoaderTest, EmptyFolderLoadsNothingAndOtherFilesAreIgnored) {
  TempFolder folder;
  folder.Write("notes.txt", "not data");
  folder.Write(".hidden/Broken.json", "{");
  folder.Write("settings/build.json", "{ \"adServiceKey\": 1 }");
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_TRUE(store.Load(error)) << error;
  // Success alone would not prove that the files were skipped, so the store must also hold no
  // template and no scene.
  EXPECT_EQ(store.templateCount(), 0u);
  EXPECT_TRUE(store.SceneNames().empty());
}

// What a folder holds follows from the registered types, not from the folder's name alone. With
// the test types registered, the same Red.json would be read as a material with a colour. With
// none, it becomes a template whose root object is called "Red".
TEST_F(AssetLoaderTest, MaterialsFolderWithoutAnAssetTypeHoldsTemplates) {
  // Without a type registered for materials/, its files are templates like any other.
  Registry bare;
  TempFolder folder;
  folder.Write("materials/Red.json", R"({ "color": [1, 0, 0] })");
  // The store is given the empty registry in place of the engine's, so the types that the
  // fixture's constructor registered play no part. The registry is declared before the store and
  // therefore outlives it.
  AssetStore store(bare, folder.path());
  std::string error;
  EXPECT_FALSE(store.Load(error));
  // "color" is refused as an object key, since a template's root takes object keys such as "name"
  // and "components". The wording "object" where a material fault would say "Material" shows which
  // of the two readings was chosen.
  EXPECT_EQ(error, folder.path().generic_string() + "/materials/Red.json: object \"Red\": unknown key \"color\"");
}

}  // namespace
}  // namespace platform
