// Colour keys of an animation reach UI graphics.

#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/render/Render.h"
#include "platform/ui/Image.h"
#include "platform/ui/Ui.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

TEST_F(EngineFixture, AnAnimatorKeysTheColourOfAnImage) {
  RegisterRender(engine().registry());
  RegisterUi(engine().registry());
  GameObject* badge = Create("Perfect");
  auto* image = badge->AddComponent<Image>();
  // Nothing links the two components explicitly; the animator reaches the image by being on the
  // same object.
  auto* animator = badge->AddComponent<Animator>();
  AnimatorState fade;
  fade.name = "Fade";
  fade.length = 1.0f;
  AnimationKey from;
  from.time = 0.0f;
  from.color = Rgba(1, 1, 1, 1);
  AnimationKey to;
  to.time = 1.0f;
  to.color = Rgba(1, 1, 1, 0);
  fade.keys = {from, to};
  animator->states.push_back(fade);
  animator->Play("Fade");
  // Halfway between the keys the alpha is 1 + (0 - 1) * 0.5 = 0.5.
  animator->Advance(0.5f);
  EXPECT_NEAR(image->GetColor().a, 0.5f, 1e-4f);
  // Advance adds to the time already played: 0.5 + 0.5 = 1 s, exactly the last key.
  animator->Advance(0.5f);
  EXPECT_NEAR(image->GetColor().a, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace platform
