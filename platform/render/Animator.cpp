/*
 * Plays keyframed states on an object and its descendants. Play looks a state up by name, compiles
 * its keys into tracks of one target and one channel, and writes the pose at time 0. Update hands
 * the frame time to Advance, which moves the clock, has FireEvents call the actions passed on the
 * way, and then lets ApplyPose interpolate the tracks. Actions may call Play or Stop in the middle
 * of this, so both raise a shared serial number, by which FireEvents and Advance notice the change
 * and give up the old pass.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <numeric>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Colorable.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

Colorable* FindColorable(GameObject& object) {
  for (const auto& component : object.components())
    if (auto* colorable = dynamic_cast<Colorable*>(component.get())) return colorable;
  return nullptr;
}

}  // namespace

// With duplicate names the first state in the list wins.
const AnimatorState* Animator::FindState(const std::string& stateName) const {
  for (const AnimatorState& state : states)
    if (state.name == stateName) return &state;
  return nullptr;
}

GameObject* Animator::Resolve(const std::string& path) {
  if (path.empty()) return gameObject();
  Transform* found = transform()->Find(path);
  if (!found) {
    LogWarning("Animator \"" + name() + "\": no child \"" + path + "\"");
    return nullptr;
  }
  return found->gameObject();
}

// Rebuilds the tracks from scratch, resolving paths to objects now, so edited keys show after the
// next Play. Keys whose path finds no object are dropped with a warning.
void Animator::Compile(const AnimatorState& state) {
  tracks_.clear();
  // One track per (path, channel), keys in time order (stable for equal times).
  auto trackFor = [this](const std::string& path, Track::Channel channel,
                         std::vector<std::string>& paths) -> Track* {
    // `paths` runs parallel to `tracks_`: both grow together, so one index serves both. The
    // returned pointer holds until the next push_back, hence its use at once in the callers.
    for (std::size_t i = 0; i < tracks_.size(); ++i)
      if (tracks_[i].channel == channel && paths[i] == path) return &tracks_[i];
    GameObject* target = Resolve(path);
    if (!target) return nullptr;
    tracks_.push_back({channel, Ref<GameObject>(target), {}, {}});
    paths.push_back(path);
    return &tracks_.back();
  };
  std::vector<std::string> paths;
  // Sorts indices, leaving the state's own keys untouched: key times {0.5, 0, 0.5} give the order
  // {1, 0, 2}.
  std::vector<std::size_t> order(state.keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return state.keys[a].time < state.keys[b].time; });
  for (std::size_t index : order) {
    const AnimationKey& key = state.keys[index];
    auto add = [&](Track::Channel channel, const Vec4& value) {
      if (Track* track = trackFor(key.path, channel, paths)) {
        track->times.push_back(key.time);
        track->values.push_back(value);
      }
    };
    // A key feeds one track per channel it sets, so unset NaN channels never reach the
    // interpolation.
    if (key.hasPosition()) add(Track::Channel::Position, Vec4(key.position, 0.0f));
    if (key.hasRotation()) add(Track::Channel::Rotation, Vec4(key.rotation.x, key.rotation.y, key.rotation.z, key.rotation.w));
    if (key.hasScale()) add(Track::Channel::Scale, Vec4(key.scale, 0.0f));
    if (key.hasColor()) add(Track::Channel::Color, Vec4(key.color.r, key.color.g, key.color.b, key.color.a));
  }
  std::vector<std::size_t> activeOrder(state.activeKeys.size());
  std::iota(activeOrder.begin(), activeOrder.end(), 0);
  std::stable_sort(activeOrder.begin(), activeOrder.end(), [&](std::size_t a, std::size_t b) {
    return state.activeKeys[a].time < state.activeKeys[b].time;
  });
  for (std::size_t index : activeOrder) {
    const AnimationActiveKey& key = state.activeKeys[index];
    if (Track* track = trackFor(key.path, Track::Channel::Active, paths)) {
      track->times.push_back(key.time);
      track->values.push_back(Vec4(key.active ? 1.0f : 0.0f));
    }
  }
}

// Writes the pose at clip time `t` to the targets. Tracks whose object is gone are skipped.
void Animator::ApplyPose(double t) {
  const auto time = static_cast<float>(t);
  for (Track& track : tracks_) {
    GameObject* target = track.target.Get();
    if (!target || track.times.empty()) continue;
    if (track.channel == Track::Channel::Active) {
      // A step: the last key at or before `time`; before the first key nothing is set.
      const auto after = std::upper_bound(track.times.begin(), track.times.end(), time);
      if (after == track.times.begin()) continue;
      const bool active = track.values[static_cast<std::size_t>(after - track.times.begin()) - 1].x > 0.5f;
      if (target->activeSelf() != active) target->SetActive(active);
      continue;
    }
    // `i0` and `i1` are the keys around `time`. With key times {0, 2}, time 0.5 gives 0 and 1 and
    // k = 0.25. Before the first key both are 0, and after the last both are the last index; the
    // span is then 0, so k stays 0 and the end value holds without a division by zero. Of two keys
    // at the same time, the later one applies from that moment.
    const auto after = std::upper_bound(track.times.begin(), track.times.end(), time);
    std::size_t i1 = static_cast<std::size_t>(after - track.times.begin());
    std::size_t i0 = i1 == 0 ? 0 : i1 - 1;
    if (i1 >= track.times.size()) i1 = track.times.size() - 1;
    const float span = track.times[i1] - track.times[i0];
    const float k = span > 0.0f ? (time - track.times[i0]) / span : 0.0f;
    const Vec4& a = track.values[i0];
    const Vec4& b = track.values[i1];
    Transform* tr = target->transform();
    switch (track.channel) {
      case Track::Channel::Position: tr->SetLocalPosition(Lerp(Vec3(a), Vec3(b), k)); break;
      case Track::Channel::Scale: tr->SetLocalScale(Lerp(Vec3(a), Vec3(b), k)); break;
      case Track::Channel::Rotation:
        // Quat takes w first, while the track stores it last.
        tr->SetLocalRotation(Slerp(Quat(a.w, a.x, a.y, a.z), Quat(b.w, b.x, b.y, b.z), k));
        break;
      case Track::Channel::Color:
        if (Colorable* colorable = FindColorable(*target))
          colorable->SetColor(Lerp(Rgba(a.x, a.y, a.z, a.w), Rgba(b.x, b.y, b.z, b.w), k));
        break;
      case Track::Channel::Active: break;
    }
  }
}

bool Animator::FireEvents(const AnimatorState& state, double from, double to, bool includeStart) {
  const std::uint64_t serial = playSerial_;
  // Copy the due events first: an action may edit the states.
  std::vector<std::pair<float, std::string>> due;
  for (const AnimationEvent& event : state.events) {
    const double t = event.time;
    // The open start keeps an event on a step boundary from firing twice: one at 0.5 fires in
    // (0.4, 0.5] and not again in (0.5, 0.6].
    if ((includeStart ? t >= from : t > from) && t <= to) due.emplace_back(event.time, event.action);
  }
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const Ref<Animator> self(this);
  for (const auto& [time, action] : due) {
    bool called = false;
    GameObject* owner = gameObject();
    // Index by position: an action may add components.
    for (std::size_t i = 0; i < owner->components().size(); ++i) {
      Component* component = owner->components()[i].get();
      const TypeInfo* type = component->type();
      const ActionInfo* info = type ? type->FindAction(action) : nullptr;
      if (!info) continue;
      called = true;
      // The action may destroy this component or the animator, so both are held by Ref and tested
      // before the walk goes on.
      const Ref<Component> target(component);
      info->call(*component);
      if (!self || !target) break;
    }
    if (!called) LogWarning("Animator \"" + name() + "\": no component has an action \"" + action + "\"");
    // `self` is tested first, since the serial can't be read from a destroyed animator.
    if (!self || playSerial_ != serial) return false;
  }
  return true;
}

void Animator::Play(const std::string& stateName) {
  const AnimatorState* state = FindState(stateName);
  if (!state) {
    LogWarning("Animator \"" + name() + "\": no state \"" + stateName + "\"");
    return;
  }
  ++playSerial_;
  current_ = stateName;
  time_ = 0.0;
  playing_ = true;
  // Lets the first Advance include events at time 0, which Play itself does not fire.
  freshPass_ = true;
  Compile(*state);
  ApplyPose(0.0);
}

void Animator::Stop() {
  playing_ = false;
  // Makes a FireEvents in progress drop its remaining events.
  ++playSerial_;
}

void Animator::Advance(float seconds) {
  // The negated test also turns away NaN. A step of 0 passes and still fires events at time 0 on a
  // fresh pass.
  if (!playing_ || !(seconds >= 0.0f)) return;
  const AnimatorState* state = FindState(current_);
  if (!state) {
    playing_ = false;
    return;
  }
  // The lower bound lets the loop below end even if the length was set to 0 in code.
  const double length = std::max(static_cast<double>(state->length), 1e-4);
  double from = time_;
  double to = time_ + static_cast<double>(seconds) * static_cast<double>(std::max(0.0f, state->speed * speed));
  if (state->loop) {
    // Finishes one pass per turn, so a long frame skips no events. With length 1, time 0.8 and a
    // step of 1.5, `to` is 2.3: events fire over (0.8, 1], then [0, 1], and the rest over [0, 0.3]
    // after the loop.
    while (to >= length) {
      const bool fresh = freshPass_;
      freshPass_ = false;
      if (!FireEvents(*state, from, length, fresh)) return;
      to -= length;
      from = 0.0;
      freshPass_ = true;
    }
  } else if (to >= length) {
    to = length;
    playing_ = false;  // the last pose is applied below, then the objects are left alone
  }
  const bool fresh = freshPass_;
  // The flag and the time are stored before the events fire, so a Play called from an action keeps
  // the values it sets.
  freshPass_ = false;
  time_ = to;
  // An event that restarts or stops the animator has set the pose itself.
  if (!FireEvents(*state, from, to, fresh)) return;
  ApplyPose(time_);
}

// Without a default state, a state that was still playing goes on from its stored time.
void Animator::OnEnable() {
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
  Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void AnimationKey::Describe(Fields<AnimationKey>& fields) {
  fields.Field("time", &AnimationKey::time).Range(0, 3600)
      .Field("path", &AnimationKey::path)
      .Field("position", &AnimationKey::position)
      .Field("rotation", &AnimationKey::rotation)
      .Field("scale", &AnimationKey::scale)
      .Field("color", &AnimationKey::color).Range(0, 1);
}

void AnimationActiveKey::Describe(Fields<AnimationActiveKey>& fields) {
  fields.Field("time", &AnimationActiveKey::time).Range(0, 3600)
      .Field("path", &AnimationActiveKey::path)
      .Field("active", &AnimationActiveKey::active);
}

void AnimationEvent::Describe(Fields<AnimationEvent>& fields) {
  fields.Field("time", &AnimationEvent::time).Range(0, 3600).Field("action", &AnimationEvent::action);
}

// A length of 0 is excluded, while a speed of 0 is allowed and holds the clock still.
void AnimatorState::Describe(Fields<AnimatorState>& fields) {
  fields.Field("name", &AnimatorState::name)
      .Field("length", &AnimatorState::length).Above(0).Max(3600)
      .Field("loop", &AnimatorState::loop)
      .Field("speed", &AnimatorState::speed).Range(0, 100)
      .Field("keys", &AnimatorState::keys)
      .Field("activeKeys", &AnimatorState::activeKeys)
      .Field("events", &AnimatorState::events);
}

void Animator::Describe(Fields<Animator>& fields) {
  fields.Field("states", &Animator::states)
      .Field("defaultState", &Animator::defaultState)
      .Enum("updateMode", &Animator::updateMode,
            {{"Normal", static_cast<int>(AnimatorUpdateMode::Normal)},
             {"UnscaledTime", static_cast<int>(AnimatorUpdateMode::UnscaledTime)}})
      .Field("speed", &Animator::speed).Range(0, 100);
}

}  // namespace platform
