#pragma once
// The run controller and the run's score, pixel and fever counters.

#include <string>
#include <vector>

#include "game/levels/CustomData.h"
#include "platform/core/Component.h"

namespace platform {
class Image;
class Material;
class ParticleSystem;
}  // namespace platform

namespace game {

class Body;
class Follow;
class HUDPanelManager;
class Level;
class LevelManager;
class PackageGroup;
class PathPart;
class ScoreManager;

/// Prepares the run when the scene loads, owns the values the whole run shares (speeds, the
/// colour palette, the track part and package templates, the current level) and ends the run
/// in success or failure. Also carries the run's counters, fever mode and the haptic pulses.
/// A singleton: a second one in the same scene destroys its own object at creation; one
/// destroyed by a scene reload reads as empty and the next scene's controller takes over.
/// Its code is split by idea: MainController.cpp (fields, counters, haptics),
/// MainControllerPreparation.cpp (the run's preparation and the part colours),
/// MainControllerFever.cpp and MainControllerRunEnd.cpp.
class MainController : public platform::Component {
 public:
  /// The singleton, or null once it is gone.
  static MainController* Instance() { return _mc.Get(); }
  static platform::Ref<MainController> _mc;

  /// Container of the level instance and of the hero's destruction effect.
  platform::Ref<platform::GameObject> contLevel;
  /// Particle effect of a destroyed pixel (template).
  platform::Ref<platform::GameObject> prefPsDestroy;
  /// The hero's destruction effect (template carrying `HeroDestroy`).
  platform::Ref<platform::GameObject> prefHeroDestroy;
  /// Particle effect of a jump (template), created by `CreateJumpPP`.
  platform::Ref<platform::GameObject> prefJumpPS;
  /// The water surface, placed by `SetPosWater`.
  platform::Ref<platform::GameObject> objWater;
  /// Speed-lines effect, shown only in fever.
  platform::Ref<platform::GameObject> speedEffect;
  /// The play order of this run, taken from the level sequence on the first frame.
  std::vector<platform::Ref<Level>> listLevels;
  /// The run's particle effect; fever widens its emission shape radius; deactivated at the
  /// celebration.
  platform::Ref<platform::ParticleSystem> particleSystem;
  /// Current forward speed (world units per second); the hero and the track parts advance by
  /// `speedRun` x frame time. 48 after the first frame.
  float speedRun = 48.0f;
  /// Speed a warned hero slows towards (world units per second): 10.
  float speedSlow = 10.0f;
  /// Normal forward speed (world units per second): 48; 55 during fever.
  float speedFast = 48.0f;
  /// The legs' lift (world units); the legs use half of it.
  float rangeY = 0.0f;
  /// Number of colours: 3. Colour ids run from 0 to `LEN_COLOR` - 1.
  int LEN_COLOR = 3;
  /// Colour sequence of the track parts: six random orders of all colour ids, so
  /// 6 x `LEN_COLOR` entries; part k takes entry k.
  std::vector<int> listPartColors;
  /// The palette: colour id k is drawn with `listColorMat`[k]; at least `LEN_COLOR` entries.
  std::vector<platform::Ref<platform::Material>> listColorMat;
  /// Pixel package templates; only the first entry is used.
  std::vector<platform::Ref<PackageGroup>> listPackages;
  /// Track part templates; at least 22 (part indices 0 to 21).
  std::vector<platform::Ref<PathPart>> listParts;
  /// The hero's path follower; its `body` is the hero's `Body`.
  platform::Ref<Follow> player;
  /// The current jump section has already been rated perfect.
  bool isPerfect = false;
  /// The level instance of this run.
  platform::Ref<Level> selectLevel;
  /// The fever gauge (fill amount 0..1).
  platform::Ref<platform::Image> imgFever;
  /// The HUD.
  platform::Ref<HUDPanelManager> hUDPanel;
  /// Fever mode is running.
  bool isFever = false;

  /// Track part templates a run needs in `listParts` (part indices 0 to 21).
  static constexpr int kPartCount = 22;

  /// Creation: singleton registration.
  void Awake() override;
  /// First frame: counters reset, `levelManager` taken from "Canvas", `Init`.
  void Start() override;
  /// Each frame: the HUD's progress bar, the fever countdown and the fever fade-out.
  void Update() override;

  /// Creates a jump effect in the hero's colour at the hero, under the carrier's `contPS`.
  void CreateJumpPP();
  /// The hero has left the last path: ends fever, starts the run-out to the exit point.
  void LevelFinish();
  /// The hero has reached the exit point: celebrates, stores the next play-order position,
  /// state `Completed`, level complete screen 1.5 seconds later.
  void LevelCelebrate();
  /// The hero's health ran out: ends fever, state `GameOver`, game over screen.
  void GameOver();
  /// Moves the water surface to the world position (0, `_y`, 0); `_y` in world units.
  void SetPosWater(float _y);

  /// Where and how large the hero was destroyed.
  const CustomData& IsHeroDestroy() const { return _IsHeroDestroy; }
  /// Stores the record and creates the hero's destruction effect at its `pos`, sized by its
  /// `scaleXZ`, under `contLevel`.
  void SetIsHeroDestroy(const CustomData& d);

  /// Coin count.
  int coin() const { return _coin; }
  /// Stores the count, shows it on the HUD, pulses and stores it in the progress store.
  void SetCoin(int v);
  /// `SetCoin` with the count plus `_add` (a pick-up adds 1); the count stops at the largest
  /// int instead of wrapping.
  void AddCoin(int _add);
  /// Run score.
  int score() const { return _score; }
  /// Stores the score, shows it on the HUD, pulses and adds one point to the stored running
  /// total (on every assignment, whatever the value).
  void SetScore(int v);
  /// `SetScore` with the score plus `_add` (a cube of the hero's colour adds 1); the score
  /// stops at the largest int instead of wrapping.
  void AddScore(int _add);
  /// Blocks of the hero's colour in the section's track part, taken at its jump pad.
  int percentCounter() const { return _percentCounter; }
  /// Stores the value; nothing else.
  void SetPercentCounter(int v);
  /// Blocks of the hero's colour still to collect in the current section.
  int counterPixel() const { return _counterPixel; }
  /// Stores the value and rates the section perfect when it is collected.
  void SetCounterPixel(int v);
  /// Fever gauge points (0 to `totalFever`).
  int counterFever() const { return _counterFever; }
  /// Stores the value and runs `CalculateFever` with it: gauge fill and fever start.
  void SetCounterFever(int v);

  /// Schedules one haptic pulse after `_time` seconds (delayed call "tapticRun"). The
  /// bookkeeping is shared by all calls and reset by each: every pending pulse plays the
  /// strength `_type` of the latest call (0 light, 1 medium, 2 heavy), and once `_len` pulses
  /// have run since that call the pulses still pending are cancelled.
  void callTaptic(float _time, int _len, int _type);

  /// The level number (as the player sees it) of this scene's run, read when the run was
  /// prepared; 0 before that.
  int levelPlayed() const { return levelNumber_; }
  /// The name of the level template this scene's run plays ("Level03", "Bonus01"); empty
  /// before the level is created or when none could be.
  const std::string& templatePlayed() const { return templatePlayed_; }
  /// The one palette lookup: the material that draws colour id `colorId`, entry `colorId` of
  /// the live run controller's `listColorMat`. Null when there is no run controller or the id
  /// is outside the palette; then, unless `quiet`, one log line names `user` (its type and
  /// object) and the colour ("<Type> on "<object>": colour 7 has no palette material ...").
  static platform::Material* PaletteMaterial(int colorId, const platform::Component& user, bool quiet = false);

  static void Describe(platform::Fields<MainController>& f);

 private:
  /// Resets the run's values, takes the play order and creates the level.
  void Init();
  /// Fills `listPartColors` with six random orders of the colour ids.
  void ColorGenerate();
  /// Creates the current level at the origin under `contLevel` and hands its paths and exit
  /// point to `player`.
  void CreateLevel();
  /// Stores the next play-order position and returns it.
  int GetLevel();
  /// Updates the gauge from `_val` and starts fever when it is full.
  void CalculateFever(int _val);
  /// Ends fever mode, whether or not it runs.
  void finishFever();
  /// The fever look of one frame of `dt` seconds: while fever runs in play, the view widens,
  /// the hero's capsule grows, the run speeds up and the fever time runs out; once it has
  /// ended, view and capsule ease back to their normal sizes.
  void FeverStep(Body* body, float dt, bool playing);
  /// The score keeper of the game manager, or null.
  static ScoreManager* Scores();
  /// One scheduled haptic pulse (the delayed call "tapticRun").
  void tapticRun();
  /// Empty when the designer values a run needs are set, else which one is missing.
  std::string MissingForRun() const;

  int indexLevel = 0;
  platform::Ref<LevelManager> levelManager;
  int indexTaptic = 0;
  int countTaptic = 0;
  int tapticPower = 0;
  int totalFever = 100;
  float timeFever = 5.0f;
  float counterTimeFever = 0.0f;
  int eventID = 0;
  int _coin = 0;
  int _score = 0;
  int _percentCounter = 0;
  int _counterPixel = 0;
  int _counterFever = 0;
  CustomData _IsHeroDestroy;
  int levelNumber_ = 0;
  std::string templatePlayed_;
  int tapticCancels_ = 0;
};

}  // namespace game
