// Buttons: what counts as a click, what a click calls, and how the pointer finds a button.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace platform {
namespace {

using testing::UiFixture;

// A screen controller with a click operation, as the game's panels have.
class PanelController : public Component {
 public:
  int plays = 0;
  void OnClickPlayBtn() { ++plays; }
  // A Button refers to its action by string, so the method must be described under the same name
  // to be found.
  static void Describe(Fields<PanelController>& f) { f.Action("OnClickPlayBtn", &PanelController::OnClickPlayBtn); }
};

// Records what the game would see of the pointer in its own Update.
class GameInput : public Component {
 public:
  int downs = 0;
  int downsOverButton = 0;
  void Update() override {
    // The question about the button is asked in the same Update that sees the press, so both
    // counters speak of the same frame.
    if (!Input::GetMouseButtonDown(0)) return;
    ++downs;
    if (EventSystem::IsPointerOverButton()) ++downsOverButton;
  }
};

// At 540 x 960 the canvas scale is 0.5: the 400 x 200 button at the centre covers the screen
// pixels (170, 430) to (370, 530).
const Vec2 kInside{270, 480};
// One pixel in from the left edge (170) and one below the top edge (530), so a hit area that is
// slightly too small fails here.
const Vec2 kInsideCorner{171, 529};
const Vec2 kOutside{50, 50};

// Builds a full-canvas panel with one button in it. Each accepted click is counted twice, by the
// panel's action in plays and by the listener in listenerCalls, so a test can tell which of the
// two routes ran. The panel has no Image of its own.
class ButtonTest : public UiFixture {
 protected:
  ButtonTest() {
    engine().registry().Add<PanelController>("PanelController");
    panel = CreateRect("HomePanel", Vec2(0, 0), Vec2(1080, 1920));
    controller = panel->AddComponent<PanelController>();
    GameObject* object = CreateRect("PlayBtn", Vec2(0, 0), Vec2(400, 200), panel->transform());
    image = object->AddComponent<Image>();
    button = object->AddComponent<Button>();
    // The action is looked up on this object at the click. The component name is left unset here,
    // and OnClickPlayBtn is still found on the PanelController.
    button->target = panel;
    button->action = "OnClickPlayBtn";
    button->onClick.AddListener([this] { ++listenerCalls; });
  }

  // Each helper runs a frame after queuing its event, so a Down and the following Up are handled
  // in separate frames.
  void Down(Vec2 p) { PointerDown(p.x, p.y); RunFrames(1); }
  void Move(Vec2 p) { PointerMove(p.x, p.y); RunFrames(1); }
  void Up(Vec2 p) { PointerUp(p.x, p.y); RunFrames(1); }
  void ClickAt(Vec2 p) { Down(p); Up(p); }

  GameObject* panel = nullptr;
  PanelController* controller = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int listenerCalls = 0;
};

struct PointerStep {
  PointerAction action;
  Vec2 position;
};
// One row of the table: the steps are played one per frame, and clicks is the total expected from
// the action and from the listener alike.
struct ClickCase {
  std::string name;
  std::vector<PointerStep> steps;
  int clicks;
};

class ButtonClickTest : public ButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTest, AClickNeedsTheDownAndTheUpInside) {
  for (const PointerStep& step : GetParam().steps) {
    pointer().Push({step.action, step.position});
    RunFrames(1);
  }
  EXPECT_EQ(controller->plays, GetParam().clicks);
  EXPECT_EQ(listenerCalls, GetParam().clicks);
  // Holds for the sequences that end outside as well: letting go anywhere ends the press.
  EXPECT_FALSE(button->isPressed());
}

// The rows show that the places of the down and the up decide. Leaving the button in between and
// coming back still gives one click, and each further down and up pair counts again.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonClickTest,
    ::testing::Values(
        ClickCase{"DownInUpOut", {{PointerAction::Down, kInside}, {PointerAction::Up, kOutside}}, 0},
        ClickCase{"DownOutUpIn", {{PointerAction::Down, kOutside}, {PointerAction::Up, kInside}}, 0},
        ClickCase{"BothIn", {{PointerAction::Down, kInside}, {PointerAction::Up, kInsideCorner}}, 1},
        ClickCase{"DownInMoveOutUpIn",
                  {{PointerAction::Down, kInside}, {PointerAction::Move, kOutside}, {PointerAction::Up, kInside}},
                  1},
        ClickCase{"TwoClicks",
                  {{PointerAction::Down, kInside},
                   {PointerAction::Up, kInside},
                   {PointerAction::Down, kInside},
                   {PointerAction::Up, kInside}},
                  2}),
    [](const auto& info) { return info.param.name; });

struct IgnoreCase {
  std::string name;
  // A plain function pointer, so the lambdas in the table can't capture anything and get the
  // objects they change as arguments.
  void (*setUp)(ButtonTest& test, Button& button, GameObject& panel);
};

class ButtonIgnoresTest : public ButtonTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(ButtonIgnoresTest, AButtonThatCannotBeUsedDoesNothing) {
  GetParam().setUp(*this, *button, *panel);
  ClickAt(kInside);
  button->Click();  // code clicking it is ignored as well
  EXPECT_EQ(controller->plays, 0);
  EXPECT_EQ(listenerCalls, 0);
  // The pointer still rests at kInside after ClickAt, so the answer is false because of the
  // button's state and not its position.
  EXPECT_FALSE(EventSystem::IsPointerOverButton());
}

INSTANTIATE_TEST_SUITE_P(
    States, ButtonIgnoresTest,
    ::testing::Values(IgnoreCase{"Disabled", [](ButtonTest&, Button& b, GameObject&) { b.SetEnabled(false); }},
                      IgnoreCase{"NotInteractable", [](ButtonTest&, Button& b, GameObject&) { b.SetInteractable(false); }},
                      IgnoreCase{"ObjectInactive", [](ButtonTest&, Button& b, GameObject&) { b.gameObject()->SetActive(false); }},
                      IgnoreCase{"PanelInactive", [](ButtonTest&, Button&, GameObject& p) { p.SetActive(false); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ButtonTest, APanelDeactivatedWhileTheButtonIsHeldCancelsTheClick) {
  Down(kInside);
  EXPECT_TRUE(button->isPressed());
  panel->SetActive(false);
  RunFrames(1);
  // The panel is back before the release, so the up does land on a usable button. The click is
  // lost because switching the panel off has already ended the press.
  panel->SetActive(true);
  Up(kInside);
  EXPECT_EQ(controller->plays, 0);
}

TEST_F(ButtonTest, TheActionRunsOncePerClickOnTheNamedComponentBeforeTheListeners) {
  std::vector<std::string> order;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { order.push_back("listener plays=" + std::to_string(controller->plays)); });
  ClickAt(kInside);
  EXPECT_EQ(controller->plays, 1);
  // The listener reads plays as 1, which proves that the action had run before it.
  EXPECT_THAT(order, ::testing::ElementsAre("listener plays=1"));

  // The component can be named; a name that does not have the action is reported.
  button->component = "PanelController";
  ClickAt(kInside);
  EXPECT_EQ(controller->plays, 2);
  // Naming a component limits the search to it: PanelController on the same object does have the
  // action but is not used instead.
  button->component = "Transform";
  ClickAt(kInside);
  EXPECT_EQ(controller->plays, 2);
  EXPECT_EQ(log().Count("Button \"PlayBtn\": no action OnClickPlayBtn on Transform of \"HomePanel\""), 1);
}

TEST_F(ButtonTest, ClickObserversSeeEveryClickBeforeItsActionUntilRemoved) {
  std::vector<std::string> seen;
  EventSystem& events = EventSystem::Of(engine());
  // The key identifies this observer for removal later.
  const int key = events.AddClickObserver(
      [&](Button& b) { seen.push_back(b.name() + " plays=" + std::to_string(controller->plays)); });
  ClickAt(kInside);
  button->Click();            // a click made by code is a click too
  Down(kInside);
  Up(kOutside);               // not a click
  button->SetInteractable(false);
  button->Click();            // refused: not seen
  button->SetInteractable(true);
  // Five attempts give two entries. The counts 0 and 1 are those before each action, so an
  // observer runs ahead of the action.
  EXPECT_THAT(seen, ::testing::ElementsAre("PlayBtn plays=0", "PlayBtn plays=1"));

  events.RemoveClickObserver(key);
  events.RemoveClickObserver(key + 100);  // unknown: nothing
  ClickAt(kInside);
  EXPECT_EQ(seen.size(), 2u);
  // The pointer click, the click from code and the click after the removal make three. Removing
  // the observer does not affect the action.
  EXPECT_EQ(controller->plays, 3);
}

TEST_F(ButtonTest, AnUnknownActionIsLoggedOncePerClickAndTheListenersStillRun) {
  button->action = "OnClickPlay";
  ClickAt(kInside);
  EXPECT_EQ(log().Count("Button \"PlayBtn\": no action OnClickPlay on \"HomePanel\""), 1);
  ClickAt(kInside);
  EXPECT_EQ(log().Count("Button \"PlayBtn\": no action OnClickPlay on \"HomePanel\""), 2);
  // Both clicks reached the listeners although neither found an action.
  EXPECT_EQ(listenerCalls, 2);

  // A missing target has its own message, separate from the one for an action that is not found on
  // a target.
  button->target = nullptr;
  ClickAt(kInside);
  EXPECT_EQ(log().Count("Button \"PlayBtn\": action OnClickPlay has no target"), 1);
}

TEST_F(ButtonTest, TheActionCanBeSetFromDataFields) {
  auto* other = CreateRect("OtherBtn", Vec2(0, -400), Vec2(400, 200), panel->transform())->AddComponent<Button>();
  const TypeInfo* type = engine().registry().Find("Button");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->FindField("target")->assign(static_cast<Object*>(other), ObjectLink{panel}), "");
  EXPECT_EQ(type->FindField("action")->assign(static_cast<Object*>(other), FieldValue("OnClickPlayBtn")), "");
  ClickAt(Vec2(270, 280));  // (0, -400) units from the centre is 200 pixels lower
  // OtherBtn covers y 230 to 330 and PlayBtn 430 to 530, so the one play can only come from the
  // button that was set up through its fields.
  EXPECT_EQ(controller->plays, 1);
}

TEST_F(ButtonTest, TheTopmostRaycastTargetTakesThePress) {
  // A label and an icon inside the button pass the press on to it.
  GameObject* label = CreateRect("Label", Vec2(0, 0), Vec2(400, 200), button->transform());
  label->AddComponent<Text>()->text = "PLAY";
  CreateRect("Icon", Vec2(0, 0), Vec2(100, 100), button->transform())->AddComponent<Image>();
  ClickAt(kInside);
  EXPECT_EQ(controller->plays, 1);

  // A later sibling over the button hides it from the pointer...
  auto* cover = CreateRect("Cover", Vec2(0, 0), Vec2(1080, 1920), panel->transform())->AddComponent<Image>();
  // The cover is a sibling of the button and not its child, so a press on it is not passed on to
  // the button.
  EXPECT_EQ(EventSystem::RaycastTop(engine(), kInside), cover->gameObject());
  ClickAt(kInside);
  EXPECT_EQ(controller->plays, 1);
  // ...unless it is not a raycast target.
  cover->raycastTarget = false;
  ClickAt(kInside);
  EXPECT_EQ(controller->plays, 2);

  // A canvas sorted above takes the pointer before this one.
  auto* overlay = Create("Overlay")->AddComponent<Canvas>();
  // The overlay's image covers the point, and order 1 puts its canvas in front. With -1 below it
  // goes behind, and the press reaches the button again.
  overlay->sortingOrder = 1;
  overlay->gameObject()->AddComponent<Image>();
  ClickAt(kInside);
  EXPECT_EQ(controller->plays, 2);
  overlay->sortingOrder = -1;
  ClickAt(kInside);
  EXPECT_EQ(controller->plays, 3);
}

TEST_F(ButtonTest, TheGameSeesEveryPressAndAsksWhetherAButtonTookIt) {
  auto* game = Create("Game")->AddComponent<GameInput>();
  ClickAt(kInside);
  ClickAt(kOutside);
  EXPECT_EQ(game->downs, 2);
  // Both presses reach the game, even the one the button takes. Game code has to ask the
  // EventSystem if it wants to leave that one out.
  EXPECT_EQ(game->downsOverButton, 1);
  EXPECT_EQ(controller->plays, 1);

  PointerMove(kInside.x, kInside.y);
  RunFrames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverButton());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  button->SetInteractable(false);
  // No frame runs after SetInteractable, so the query reflects the button's current state and not
  // a result kept from the last frame.
  EXPECT_FALSE(EventSystem::IsPointerOverButton());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());  // its image still covers the point
}

TEST_F(ButtonTest, ThePressedTintShowsWhileHeldOverTheButton) {
  button->normalColor = Rgba(1, 1, 1, 1);
  button->pressedColor = Rgba(0.5f, 0.5f, 0.5f, 1);
  image->color = Rgba(1, 0, 0, 1);
  Down(kInside);
  EXPECT_EQ(image->tint(), button->pressedColor);
  // The tint multiplies the image's own colour: red 1 times 0.5 gives 0.5, and the other channels
  // stay 0. The colour field itself is not changed.
  EXPECT_EQ(ColourRuns(Paint()).back(), Rgba(0.5f, 0, 0, 1));
  Move(kOutside);
  // The button is still held here, but the tint also needs the pointer over it, so it goes away
  // outside and returns on the way back in.
  EXPECT_EQ(image->tint(), button->normalColor);
  Move(kInside);
  EXPECT_EQ(image->tint(), button->pressedColor);
  Up(kInside);
  EXPECT_EQ(image->tint(), button->normalColor);
  button->SetInteractable(false);
  // The disabled colour is in place at once, without a frame in between.
  EXPECT_EQ(image->tint(), button->disabledColor);
}

}  // namespace
}  // namespace platform
