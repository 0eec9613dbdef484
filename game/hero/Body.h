#pragma once
// The hero body: steering, contacts, warning and end of the run, and the leg commands. Its
// code is one file a piece: Body.cpp (data model and step), BodyContacts.cpp,
// BodyWarning.cpp and BodyLegs.cpp.

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class Camera;
class CapsuleCollider;
class Animator;
class MeshRenderer;
class ParticleSystem;
class PathComponent;
class Rigidbody;
class TrailRenderer;
}  // namespace platform

namespace game {

class Leg;
class MainController;
class PathPart;
class Pixel;

/// On the hero body, a direct child of the carrier, tagged "Player". Turns the player's
/// sideways drag into an offset in the carrier's frame (x sideways, y up, z along the track),
/// wraps the hero around a pipe in pipe mode, plays the jump arc and the bounce spin, spins the
/// legs, reacts to pads, pixel cubes and bombs, and runs the warning that ends the run.
class Body : public platform::Component {
 public:
  /// Container whose children each carry a `Leg`; spun while running.
  platform::Ref<platform::GameObject> contLeg;
  /// The body mesh: its renderer shows the hero's colour; its local x scale sizes the
  /// destruction effect.
  platform::Ref<platform::GameObject> objBody;
  /// A second body object that spins during a bounce.
  platform::Ref<platform::GameObject> objBody1;
  /// Warning look.
  platform::Ref<platform::GameObject> objBodyWarning;
  /// Normal look.
  platform::Ref<platform::GameObject> objBodyNormal;
  /// Container whose children, in child order, are the points of the jump arc.
  platform::Ref<platform::GameObject> objJump;
  /// Blast radius created at a bomb (template carrying `BombRadius`).
  platform::Ref<platform::GameObject> prefBomb;
  /// Steering anchor: its local position mirrors the steering target.
  platform::Ref<platform::GameObject> objCurve;
  /// Kept for the designer; the body does not read it.
  platform::Ref<platform::GameObject> objCamera;
  /// Kept for the designer; the body does not read it.
  platform::Ref<platform::GameObject> particle;
  /// Explosion effect created at a bomb (template).
  platform::Ref<platform::GameObject> particlebomb;
  /// 0 until the first drag and after a bounce or rounding contact; 1 while running.
  int eventID = 0;
  /// The hero's trail; recoloured with the hero.
  platform::Ref<platform::TrailRenderer> trail;
  /// Kept for the designer; the body does not read it.
  platform::Ref<platform::ParticleSystem> particleSystem;
  /// The curve across the pipe on which the hero is placed in pipe mode; moves with the carrier.
  platform::Ref<platform::PathComponent> pathCurve;
  /// Kept for the designer (world units); the body does not read it.
  float distanceCurve = 0.0f;
  /// The follow camera of the track part that has taken over the view; empty at start.
  platform::Ref<platform::Camera> cameraSelect;
  /// The main camera; taken on creation.
  platform::Ref<platform::Camera> camreaMain;
  /// The hero's colour id (0 to `LEN_COLOR` - 1, an index into the run controller's `listColorMat`).
  int colorIdBody = 0;

  /// Warning time that ends the run's health (seconds).
  static constexpr float healthTotalTime = 1.5f;
  /// Length of the hit window (seconds).
  static constexpr float resetTime = 0.1f;

  /// Pipe mode: the hero is wrapped around the part's pipe.
  bool isPipe() const { return _isPipe; }
  /// Stores the mode, sets the steering half-width (half the pipe curve's length - 0.1 in
  /// pipe mode, else 7 world units), hands the view back to the main camera and clears the
  /// pad guards and the warning. Pads set it by their part; the body also leaves pipe mode by
  /// itself once the carrier has passed the end of the pipe it wraps (its axis path), so the
  /// hero never runs inside the road that follows a pipe.
  void SetIsPipe(bool v);
  /// The steering range check: `_value` clamped to 0..1.
  float GetRangeY(float _value) const;

  /// Health value.
  int Health() const { return _health; }
  /// Stores the value and runs `GenerateHealth` with it.
  void SetHealth(int v);

  /// Puts every leg in the run pose.
  void RunLegs();
  /// A haptic pulse and a jump effect once, then every leg in the jump pose.
  void JumpLegs();
  /// Lets every leg back down after a jump.
  void JumpFinishLegs();
  /// Stops every running leg.
  void StopLegs();
  /// Hides every leg.
  void HideLegs();

  /// Creation: collects the legs, the renderer, the colliders, the jump arc and the main camera.
  void Awake() override;
  /// First frame: the drag scales from the screen width.
  void Start() override;
  /// Each physics step: steering, pipe mode, jump arc, bounce, leg spin, warning and health.
  void FixedUpdate() override;
  /// Solid contact: jump, rotating jump, bounce, rounding pads and pixel cubes, by tag.
  void OnCollisionEnter(const platform::Collision& collision) override;
  /// Trigger entry: a bomb ("tagBomber").
  void OnTriggerEnter(platform::Collider& other) override;

  static void Describe(platform::Fields<Body>& f);

 private:
  // The run controller changes the capsule's radius in fever mode.
  friend class MainController;

  /// Anchors the drag at the current pointer position (and takes the screen width again, so
  /// a resized window keeps 27 world units per screen width).
  void GetDistanceMove();
  /// The drag scale from the screen width in pixels (a width below 1 counts as 1).
  void TakeScreenWidth();
  /// Steering while the pointer is held: the target x, its clamp and the body's place.
  void SteerStep();
  /// The bounce spin of one step of `dt` seconds.
  void BounceStep(float dt);
  /// The jump arc: one step of at most 0.8 toward the next arc point, then the landing.
  void JumpStep();
  /// Warning timer, hit window, speed and fever drain of one step of `dt` seconds.
  void HealthStep(float dt);
  /// The hero takes the part's colour: body material from the palette, trail colours.
  void Recolour(const PathPart& part);
  /// The part's follow camera takes over the view (the main camera stays when the part has
  /// none); the part's camera state becomes `partState`.
  void HandView(PathPart& part, int partState);
  void OnJumpPad(platform::GameObject& pad);
  /// The one jump start of both jump pads: the hero takes the part's colour and pipe mode,
  /// the pad is used up, and the arc starts from its first point with the legs in the jump
  /// pose.
  void StartJump(platform::GameObject& pad, const PathPart& part);
  void OnRotatingJumpPad(platform::GameObject& pad);
  void OnBouncePad(platform::GameObject& pad);
  void OnRoundingPad(platform::GameObject& pad);
  void OnPixel(platform::GameObject& cube);
  /// Pipe mode by the part: on exactly when it has a pipe, remembering that pipe's axis.
  void WrapPipeOf(const PathPart& part);
  /// In pipe mode, once the carrier has passed the end of the pipe's axis: pipe mode off, the
  /// hero back on the road at its place across the track (within the 7-unit range).
  void LeavePipeAtItsEnd();
  /// The warning look on (`warning`) or the normal look.
  void ShowWarningLook(bool warning);
  /// A negative value ends the run with the destruction effect; 0 or more changes nothing.
  void GenerateHealth(int _val);
  /// True at the first cube of `_list` that is not correct; otherwise restores full health
  /// and returns false.
  bool CheckHealth(const std::vector<platform::Ref<Pixel>>& _list);

  // The body's resting height above the road, world units.
  static constexpr float kRestY = 0.46f;

  bool isStart = false;
  float speedRotate = 600.0f;
  std::vector<platform::Ref<Leg>> listLeg;
  float _sizeLeg = 0.0f;
  platform::Ref<platform::MeshRenderer> rendBody;
  platform::Vec2 distance_max{0.0f, 0.0f};
  platform::Vec2 world_start_pos{0.0f, 0.0f};
  platform::Vec2 world_distance{0.0f, 0.0f};
  platform::Vec2 delta_speed{0.0f, 0.0f};
  platform::Vec3 pos_start{0.0f, 0.0f, 0.0f};
  platform::Vec3 pos_distance{0.0f, 0.0f, 0.0f};
  platform::Vec3 pos_center{0.0f, 0.0f, 0.0f};
  platform::Ref<platform::CapsuleCollider> boxCollider;
  platform::Ref<platform::GameObject> objPS;
  platform::Ref<platform::GameObject> objBodyFill;
  float magnitude = 1500.0f;
  platform::Ref<platform::Rigidbody> rgBody;
  bool bounce = false;
  bool jump = false;
  std::vector<platform::Ref<platform::Transform>> listJumpPos;
  int indexJumpPos = 0;
  int counterHealth = 300;
  bool healthCorrect = false;
  bool healthWrong = false;
  bool runHealth = false;
  float healthTime = 0.0f;
  float resetCounter = 0.0f;
  platform::Ref<platform::Animator> animWarning;
  bool isHealth = false;
  bool isAnimPlay = false;
  std::vector<platform::Ref<Pixel>> listPixel;
  int _health = 0;
  float timeBounceReset = 0.0f;
  float timeSmooth = 0.0f;
  float distance = 0.0f;
  float moveRange = 0.0f;
  bool jumpCamera = false;
  bool isRounded = false;
  bool isBombo = false;
  bool isWarning = false;
  float timeWarning = 1.5f;
  float timeFeverCheck = 0.15f;
  float timeFeverCounter = 0.0f;
  float counterWarning = 0.0f;
  bool _isPipe = false;
  // The axis (a path along the tube's middle) of the pipe the hero wraps, while in pipe mode.
  platform::Ref<platform::PathComponent> pipeAxis_;
  // The warning has ended the run; the body is being removed.
  bool destroyed_ = false;
};

}  // namespace game
