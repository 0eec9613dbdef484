/*
 * Works out where each object under a canvas lies and in what order it is drawn. A space starts at
 * the root from the screen size and is passed down the hierarchy: ChildrenSpace applies a parent's
 * FitFrame, then ChildSpace applies the child's layout, position and scale. Visit does this for
 * the whole tree and SpaceOf for a single branch, so both must apply the same two steps in the
 * same order. Canvases enter and leave the event system's list as they are enabled and disabled,
 * and RootCanvases reads that list.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FitFrame.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace platform {
namespace {

constexpr Vec2 kReference{1080.0f, 1920.0f};

// Visits a parent before its children and children in sibling order, so Paint draws later siblings
// and descendants on top. An inactive child is skipped with everything below it.
void Visit(GameObject& object, const UiSpace& space,
           const std::function<void(GameObject& object, const UiSpace& space)>& visit) {
  visit(object, space);
  Transform* t = object.transform();
  if (t->childCount() == 0) return;
  const UiSpace inner = Canvas::ChildrenSpace(space, object);
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    if (child->activeInHierarchy()) Visit(*child, Canvas::ChildSpace(inner, *child), visit);
  }
}

}  // namespace

float Canvas::scaleFactor() const {
  const Vec2 reference = (referenceResolution.x >= 1.0f && referenceResolution.y >= 1.0f) ? referenceResolution : kReference;
  const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
  // The blend is done on logarithms, so twice as wide and half as high cancel out at a match of
  // 0.5. With a 1080 x 1920 reference, a 2160 x 1920 screen gives logs 1 and 0: the factor is 2 at
  // match 0, about 1.41 at 0.5 and 1 at match 1.
  const float logWidth = std::log2(static_cast<float>(Screen::width()) / reference.x);
  const float logHeight = std::log2(static_cast<float>(Screen::height()) / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::size() const {
  // Canvas units, not pixels: 2160 x 1920 at a factor of 1.41 is about 1527 x 1358.
  return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

UiSpace Canvas::rootSpace() const {
  UiSpace space;
  space.rect = rect();
  space.pixelsPerUnit = scaleFactor();
  return space;
}

UiSpace Canvas::ChildrenSpace(const UiSpace& own, const GameObject& object) {
  const FitFrame* frame = object.GetComponent<FitFrame>();
  // A disabled FitFrame leaves the children in the object's own space.
  return frame && frame->enabled() ? frame->FrameIn(own) : own;
}

UiSpace Canvas::ChildSpace(const UiSpace& parent, const GameObject& child) {
  UiSpace space = parent;
  const UIRect* layout = child.GetComponent<UIRect>();
  space.rect = layout ? layout->RectIn(parent.rect) : parent.rect;
  // A local position moves the object on top of its layout (animations key positions).
  const Vec3 position = child.transform()->localPosition();
  if (position.x != 0.0f || position.y != 0.0f) {
    space.rect.min += Vec2(position.x, position.y);
    space.rect.max += Vec2(position.x, position.y);
  }
  const Vec3 local = child.transform()->localScale();
  const Vec2 s(local.x, local.y);
  if (s != Vec2(1.0f)) {
    // Scale about the pivot: own = pivot + s * (child - pivot), then the parent's map.
    const Vec2 pivot = space.rect.PointAt(layout ? layout->pivot : Vec2(0.5f));
    // The rect stays unscaled and the scale goes into the map. With a parent offset of 0 and scale
    // of 1, pivot (100, 50) and s = 2 give offset (-100, -50), and the pivot maps to -100 + 2 *
    // 100 = 100, so it stays in place.
    space.offset = parent.offset + parent.scale * (pivot - s * pivot);
    space.scale = parent.scale * s;
  }
  return space;
}

void Canvas::ForEachNode(const std::function<void(GameObject& object, const UiSpace& space)>& visit) const {
  if (!isActiveAndEnabled()) return;
  Visit(*gameObject(), rootSpace(), visit);
}

void Canvas::Paint(DrawList2D& list) const {
  ForEachNode([&list](GameObject& object, const UiSpace& space) {
    for (const auto& c : object.components()) {
      if (const auto* graphic = dynamic_cast<const Graphic*>(c.get()); graphic && graphic->isActiveAndEnabled()) {
        graphic->Draw(list, space);
      }
    }
  });
}

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* root = nullptr;
  // The walk goes on to the top without stopping at the first canvas, so the outermost one wins;
  // the object itself counts too.
  for (const Transform* t = object.transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

std::optional<UiSpace> Canvas::SpaceOf(const GameObject& object) {
  const Canvas* root = RootOf(object);
  if (!root) return std::nullopt;
  std::vector<const GameObject*> chain;
  // The chain is gathered from the object upwards and leaves out the root, then is walked
  // backwards so spaces build from the root down. For the root itself it is empty and the root
  // space is returned.
  for (const GameObject* o = &object; o != root->gameObject(); o = o->transform()->parent()->gameObject())
    chain.push_back(o);
  UiSpace space = root->rootSpace();
  const GameObject* parent = root->gameObject();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    space = ChildSpace(ChildrenSpace(space, *parent), **it);
    parent = *it;
  }
  return space;
}

std::vector<Canvas*> Canvas::RootCanvases(const Engine& engine) {
  std::vector<Canvas*> roots;
  const EventSystem* events = engine.GetSystem<EventSystem>();
  if (!events) return roots;
  for (const Ref<Canvas>& ref : events->activeCanvases()) {
    Canvas* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    const Transform* parent = c->transform()->parent();
    if (parent && RootOf(*parent->gameObject())) continue;  // part of an outer canvas
    roots.push_back(c);
  }
  // A stable sort keeps canvases of equal sortingOrder in the order of the event system's list.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

namespace {
std::uint64_t g_canvasesMade = 0;
}  // namespace

Canvas::Canvas() : creationOrder_(++g_canvasesMade) {}

void Canvas::Awake() {
  if (Engine* engine = gameObject()->scene()->engine()) EventSystem::Of(*engine);
}

void Canvas::OnEnable() {
  if (Engine* engine = gameObject()->scene()->engine()) EventSystem::Of(*engine).AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (Engine* engine = gameObject()->scene()->engine())
    if (EventSystem* events = engine->GetSystem<EventSystem>()) events->RemoveCanvas(*this);
}

void Canvas::AfterFieldsSet() {
  // Written as a negated >= so that NaN, which fails every comparison, is replaced as well.
  if (!(referenceResolution.x >= 1.0f) || !(referenceResolution.y >= 1.0f)) {
    LogWarning("Canvas \"" + name() + "\": reference resolution must be at least 1 x 1; using 1080 x 1920");
    referenceResolution = kReference;
  }
}

void Canvas::Describe(Fields<Canvas>& f) {
  f.Field("referenceResolution", &Canvas::referenceResolution).Range(1, 16384)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0, 1)
      .Field("sortingOrder", &Canvas::sortingOrder).Range(-32768, 32767)
      .Apply(&Canvas::AfterFieldsSet);
}

}  // namespace platform
