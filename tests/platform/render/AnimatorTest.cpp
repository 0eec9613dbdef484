// Animator: keyframes sampled over time, events fired once, loops, restarts, colour and
// activation keys, and loading states from data records.

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Counts calls of its named actions, the way a popup's script would be called.
class Popup : public Component {
 public:
  int hides = 0;
  int shows = 0;
  // Runs inside HidePerfect after the count, so a test can call back into the Animator while it is
  // still firing an event. Empty by default, hence the check before the call: calling an empty
  // std::function throws.
  std::function<void()> onHide;
  void HidePerfect() {
    ++hides;
    if (onHide) onHide();
  }
  void ShowPerfect() { ++shows; }
  // Animator events name their action by string, so these registered names are what ties
  // "HidePerfect" and "ShowPerfect" in a state to the methods here. A name without an entry is
  // logged when its event comes due.
  static void Describe(Fields<Popup>& fields) {
    fields.Action("HidePerfect", &Popup::HidePerfect).Action("ShowPerfect", &Popup::ShowPerfect);
  }
};

// A graphic that takes colour keys, as a UI image does.
class Swatch : public Component, public Colorable {
 public:
  // Starts black so that the colour read in the fade test can only have come from the keys.
  Rgba shown = Rgba::Black();
  Rgba GetColor() const override { return shown; }
  void SetColor(const Rgba& color) override { shown = color; }
};

// Sets the scale channel and leaves the others unset. An unset channel is different from a zero
// one: the key takes no part in sampling position, rotation or colour.
AnimationKey ScaleKey(float time, float s) {
  AnimationKey k;
  k.time = time;
  k.scale = Vec3(s);
  return k;
}

AnimationKey PositionKey(float time, const Vec3& p) {
  AnimationKey k;
  k.time = time;
  k.position = p;
  return k;
}

class AnimatorTest : public testing::EngineFixture {
 protected:
  // Registers the component types, then builds one object holding a Popup and the Animator, so
  // events of the state reach the Popup beside it. The state is one second long, which lets times
  // in the tests be read as fractions of the clip.
  AnimatorTest() {
    RegisterRender(engine().registry());
    engine().registry().Add<Popup>("Popup");
    object = Create("Perfect");
    popup = object->AddComponent<Popup>();
    animator = object->AddComponent<Animator>();
    AnimatorState perfect;
    perfect.name = "Perfect";
    perfect.length = 1.0f;
    // Grouped by channel, so the times run 0, 0.5, 1, 0.25, 0.75. The position keys leave the
    // first and last quarter of the clip uncovered, which is what the holding cases sample.
    perfect.keys = {ScaleKey(0, 1), ScaleKey(0.5f, 1.3f), ScaleKey(1.0f, 1.0f), PositionKey(0.25f, {0, 2, 0}),
                    PositionKey(0.75f, {0, 4, 0})};
    // The event at the end is listed before the one at the start. The tests expect each at its own
    // time, whatever its place in this list.
    perfect.events = {{1.0f, "HidePerfect"}, {0.0f, "ShowPerfect"}};
    animator->states.push_back(perfect);
  }

  GameObject* object = nullptr;
  Popup* popup = nullptr;
  Animator* animator = nullptr;
};

struct SampleCase {
  float time;
  float scale;
  float y;

  friend void PrintTo(const SampleCase& c, std::ostream* os) { *os << "t=" << c.time; }
};

class AnimatorSampleTest : public AnimatorTest, public ::testing::WithParamInterface<SampleCase> {};

// Each channel is interpolated linearly between its own neighbouring keys. At 0.6 the scale is a
// fifth of the way from 1.3 to 1, so 1.24, while y is 0.35 / 0.5 = 0.7 of the way from 2 to 4, so
// 3.4. At 2.0 the time is past the clip and the last values hold.
TEST_P(AnimatorSampleTest, KeyframesAreInterpolatedPerChannel) {
  animator->Play("Perfect");
  animator->Advance(GetParam().time);
  const Transform& t = *object->transform();
  EXPECT_NEAR(t.localScale().x, GetParam().scale, 1e-4f) << "at " << GetParam().time;
  EXPECT_NEAR(t.localScale().z, GetParam().scale, 1e-4f);
  EXPECT_NEAR(t.localPosition().y, GetParam().y, 1e-4f) << "at " << GetParam().time;
}

// Scale keys at 0 (1), 0.5 (1.3), 1 (1); position keys at 0.25 (y 2) and 0.75 (y 4): held
// before the first and after the last.
INSTANTIATE_TEST_SUITE_P(Times, AnimatorSampleTest,
                         ::testing::Values(SampleCase{0.0f, 1.0f, 2.0f}, SampleCase{0.1f, 1.06f, 2.0f},
                                           SampleCase{0.25f, 1.15f, 2.0f}, SampleCase{0.5f, 1.3f, 3.0f},
                                           SampleCase{0.6f, 1.24f, 3.4f}, SampleCase{0.9f, 1.06f, 4.0f},
                                           SampleCase{2.0f, 1.0f, 4.0f}));

TEST_F(AnimatorTest, PlayAppliesTheFirstPoseAtOnceAndUpdateAdvancesOnFrames) {
  // A scale that no key holds, so the 1 read straight after Play must have been written by Play
  // itself, before a frame has run.
  object->transform()->SetLocalScale(Vec3(5));
  animator->Play("Perfect");
  EXPECT_EQ(object->transform()->localScale(), Vec3(1));
  RunFrames(30);  // half a second
  EXPECT_NEAR(object->transform()->localScale().x, 1.3f, 1e-3f);
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_TRUE(animator->IsInState("Perfect"));
}

// At 60 frames a second, 59 frames reach about 0.98 s, just short of the event at 1. Five more go
// clearly past it, so the result doesn't hang on rounding in the summed frame times. The last 60
// frames show that a finished state fires nothing more.
TEST_F(AnimatorTest, EventsFireOnceWhenTheClipTimePassesThem) {
  animator->Play("Perfect");
  RunFrames(1);
  EXPECT_EQ(popup->shows, 1);  // time 0: in the first Update
  RunFrames(58);
  EXPECT_EQ(popup->hides, 0);
  RunFrames(5);
  EXPECT_EQ(popup->hides, 1);
  EXPECT_FALSE(animator->isPlaying());
  RunFrames(60);
  EXPECT_EQ(popup->hides, 1);
  EXPECT_EQ(popup->shows, 1);
  EXPECT_NEAR(object->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, AFrameThatJumpsOverAnEventStillFiresItOnce) {
  animator->Play("Perfect");
  animator->Advance(0.3f);
  // Goes from 0.3 to 5.3 in one step. The event at 1.0 lies on the end of the clip and still
  // counts as passed, and the state time stops at the length instead of running on to 5.3.
  animator->Advance(5.0f);  // far past the end
  EXPECT_EQ(popup->shows, 1);
  EXPECT_EQ(popup->hides, 1);
  EXPECT_FLOAT_EQ(animator->stateTime(), 1.0f);
}

// Play on the current state resets both its time and the record of which events have fired,
// whether it has finished or is still running. The count of shows proves it: without a reset the
// event at time 0 would not fire again. The third run advances exactly to 1.0, which is enough for
// the event at the end.
TEST_F(AnimatorTest, PlayRestartsTheStateAndItsEvents) {
  animator->Play("Perfect");
  animator->Advance(2.0f);
  EXPECT_EQ(popup->hides, 1);
  animator->Play("Perfect");
  EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
  animator->Advance(0.4f);
  EXPECT_EQ(popup->shows, 2);
  EXPECT_EQ(popup->hides, 1);
  animator->Play("Perfect");  // again while playing
  animator->Advance(1.0f);
  EXPECT_EQ(popup->shows, 3);
  EXPECT_EQ(popup->hides, 2);
}

TEST_F(AnimatorTest, AnEventThatRestartsTheAnimatorEndsThatAdvance) {
  // Re-enters the Animator: Play is called from within the Advance that is firing HidePerfect.
  popup->onHide = [this] { animator->Play("Perfect"); };
  animator->Play("Perfect");
  // The event at 1.0 restarts the state with 0.5 s of the step still unspent. That remainder is
  // dropped, not carried into the new run, so the time is 0. If the old Advance went on after the
  // event, it would overwrite the restarted state.
  animator->Advance(1.5f);
  EXPECT_EQ(popup->hides, 1);
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
  EXPECT_EQ(object->transform()->localScale(), Vec3(1));
}

// 0.25 + 2.5 = 2.75, so the ends at 1 and 2 are crossed and 0.75 of the third pass remains. Hides
// fire at both ends; shows fire at 0, 1 and 2. The scale at 0.75 is half way from 1.3 back to 1,
// so 1.15.
TEST_F(AnimatorTest, LoopingStatesWrapAndFireEventsEveryPass) {
  animator->states[0].loop = true;
  animator->Play("Perfect");
  animator->Advance(0.25f);
  animator->Advance(2.5f);  // passes through two ends of the clip in one step
  EXPECT_EQ(popup->hides, 2);
  EXPECT_EQ(popup->shows, 3);  // 0, then the start of each new pass
  EXPECT_NEAR(animator->stateTime(), 0.75f, 1e-5f);
  EXPECT_TRUE(animator->isPlaying());
  EXPECT_NEAR(object->transform()->localScale().x, 1.15f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownStatesAndActionsAreLogged) {
  animator->Play("Missing");
  EXPECT_TRUE(log().Contains("Animator \"Perfect\": no state \"Missing\""));
  EXPECT_FALSE(animator->isPlaying());
  // Added to the Animator's own state before Play. The step to 0.6 passes it at 0.5, and the
  // missing action is reported at that moment, not when Play is called.
  animator->states[0].events.push_back({0.5f, "Explode"});
  animator->Play("Perfect");
  animator->Advance(0.6f);
  EXPECT_TRUE(log().Contains("Animator \"Perfect\": no component has an action \"Explode\""));
}

TEST_F(AnimatorTest, UnscaledTimeRunsWhileTheGameIsPaused) {
  animator->Play("Perfect");
  Time::SetTimeScale(0);
  RunFrames(30);
  EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
  // The mode is switched while the state is playing and takes effect from the next frame. The 30
  // paused frames are not made up for, so the time is 0.5 and not 1.
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  RunFrames(30);
  EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-4f);
  // The time scale is set through a static call and not on this test's engine, so it is put back
  // before the test ends.
  Time::SetTimeScale(1);
}

// Colour keys blend but active keys switch. Half way from (1, 1, 1, 1) to (1, 0, 0, 0) every
// component is interpolated, alpha included, giving (1, 0.5, 0.5, 0.5). The label keeps its active
// state until 0.8 is passed, here at 0.9, and then goes off at once.
TEST_F(AnimatorTest, ColourKeysDriveAColorableAndActiveKeysAChild) {
  GameObject* label = Create("Label", object->transform());
  auto* swatch = label->AddComponent<Swatch>();
  AnimatorState fade;
  fade.name = "Fade";
  fade.length = 1;
  AnimationKey a, b;
  a.time = 0;
  a.path = "Label";
  a.color = Rgba(1, 1, 1, 1);
  b.time = 1;
  b.path = "Label";
  b.color = Rgba(1, 0, 0, 0);
  fade.keys = {a, b};
  fade.activeKeys = {{0.0f, "Label", true}, {0.8f, "Label", false}};
  animator->states.push_back(fade);

  // Switched off first so that the active key at time 0 has something to do: Play must apply it
  // without waiting for an Advance.
  label->SetActive(false);
  animator->Play("Fade");
  EXPECT_TRUE(label->activeSelf());
  animator->Advance(0.5f);
  EXPECT_EQ(swatch->shown, Rgba(1, 0.5f, 0.5f, 0.5f));
  animator->Advance(0.4f);
  EXPECT_FALSE(label->activeSelf());
}

TEST_F(AnimatorTest, ColourKeysOnAMeshRendererChangeItsOwnMaterialOnly) {
  Material shared("White");
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(&shared);
  AnimatorState flash;
  flash.name = "Flash";
  AnimationKey k;
  // No path is set, so the key acts on the Animator's own object, where the renderer sits. Play
  // alone applies it, and writing the colour gives the renderer its own material instance, which
  // keeps the shared one white for its other users.
  k.color = Rgba(1, 0, 0, 1);
  flash.keys = {k};
  animator->states.push_back(flash);
  animator->Play("Flash");
  EXPECT_TRUE(renderer->hasMaterialInstance());
  EXPECT_EQ(renderer->drawnMaterial()->color, Rgba(1, 0, 0, 1));
  EXPECT_EQ(shared.color, Rgba::White());
}

TEST_F(AnimatorTest, TheDefaultStatePlaysWhenTheAnimatorBecomesActive) {
  animator->defaultState = "Perfect";
  // The Animator was added in the fixture, before defaultState had a value. Switching the object
  // off and on gives it a new activation that sees the name.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_TRUE(animator->IsInState("Perfect"));
  EXPECT_TRUE(animator->isPlaying());
}

TEST_F(AnimatorTest, StatesLoadFromDataRecords) {
  using List = FieldValue::List;
  using Map = FieldValue::Map;
  const TypeInfo* type = engine().registry().Find("Animator");
  ASSERT_NE(type, nullptr);
  const FieldValue states(List{FieldValue(Map{
      {"name", FieldValue("Perfect")},
      {"length", FieldValue(1.0)},
      {"loop", FieldValue(false)},
      {"keys", FieldValue(List{FieldValue(Map{{"time", FieldValue(0)}, {"scale", FieldValue(List{1.0, 1.0, 1.0})}}),
                               FieldValue(Map{{"time", FieldValue(0.5)}, {"scale", FieldValue(List{1.3, 1.3, 1.3})},
                                              {"rotation", FieldValue(List{0.0, 90.0, 0.0})}})})},
      {"events", FieldValue(List{FieldValue(Map{{"time", FieldValue(1.0)}, {"action", FieldValue("HidePerfect")}})})}})});
  Animator* loaded = Create("Loaded")->AddComponent<Animator>();
  // An assign returns its error text, so an empty string means success. The record mixes whole and
  // fractional numbers for time, and both are accepted.
  EXPECT_EQ(type->FindField("states")->assign(static_cast<Object*>(loaded), states), "");
  ASSERT_EQ(loaded->states.size(), 1u);
  const AnimatorState& s = loaded->states[0];
  ASSERT_EQ(s.keys.size(), 2u);
  // A channel is keyed just when its field is present in the record. The second key alone has a
  // rotation, so at 0.5 that rotation applies in full.
  EXPECT_TRUE(s.keys[0].hasScale());
  EXPECT_FALSE(s.keys[0].hasPosition());
  EXPECT_FALSE(s.keys[0].hasRotation());
  EXPECT_FALSE(s.keys[0].hasColor());
  EXPECT_TRUE(s.keys[1].hasRotation());
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].action, "HidePerfect");

  loaded->Play("Perfect");
  loaded->Advance(0.5f);
  EXPECT_NEAR(Angle(loaded->transform()->localRotation(), Euler(0, 90, 0)), 0.0f, 0.01f);
  // Unkeyed channels are left alone.
  EXPECT_EQ(loaded->transform()->localPosition(), Vec3(0.0f));

  // A misspelt field is refused, not skipped, and the message gives the element's index in the
  // list and the type that lacks the field.
  EXPECT_EQ(type->FindField("states")->assign(static_cast<Object*>(loaded),
                                               FieldValue(List{FieldValue(Map{{"lenght", FieldValue(1)}})})),
            "element 0: unknown field \"lenght\" of AnimatorState");
}

// The copy has its own states and playback: running it to the end calls the Popup on the copy and
// leaves the original's count at 0. Channels that were unset must stay unset in the copy, or its
// scale keys would start to drive position too.
TEST_F(AnimatorTest, InstantiateCopiesTheStates) {
  GameObject* copy = engine().Instantiate(*object);
  auto* copied = copy->GetComponent<Animator>();
  ASSERT_EQ(copied->states.size(), 1u);
  EXPECT_EQ(copied->states[0].keys.size(), 5u);
  EXPECT_FALSE(copied->states[0].keys[0].hasPosition());
  copied->Play("Perfect");
  copied->Advance(2.0f);
  EXPECT_EQ(copy->GetComponent<Popup>()->hides, 1);
  EXPECT_EQ(popup->hides, 0);
}

}  // namespace
}  // namespace platform
