#pragma once
// The player's own settings: sound, vibration, the frame-rate counter, analytics and the
// choice of ads, kept in the preference store under keys of their own.

#include <string>

namespace platform {

/// What the settings screen changes. Valid as declared: a fresh install's values. Kept in
/// the preference store under the keys below (all integers, all under "settings.", none of
/// them a key of the game's progress), so a reset of the progress keeps them, and a value
/// that is missing, out of its range or of the other kind reads as its default.
struct PlayerSettings {
  static constexpr const char* kEffectsKey = "settings.effects";              ///< 0 or 1
  static constexpr const char* kEffectsVolumeKey = "settings.effectsVolume";  ///< 0..100
  static constexpr const char* kMusicKey = "settings.music";                  ///< 0 or 1
  static constexpr const char* kMusicVolumeKey = "settings.musicVolume";      ///< 0..100
  static constexpr const char* kHapticsKey = "settings.haptics";              ///< 0 or 1
  static constexpr const char* kFrameRateKey = "settings.showFrameRate";      ///< 0 or 1
  static constexpr const char* kAnalyticsKey = "settings.analytics";          ///< 0 or 1
  static constexpr const char* kPersonalisedAdsKey = "settings.personalisedAds";  ///< 0 or 1

  /// Sound effects on.
  bool effects = true;
  /// Loudness of the effects, per cent (0..100).
  int effectsVolume = 100;
  /// Music on.
  bool music = true;
  /// Loudness of the music, per cent (0..100).
  int musicVolume = 70;
  /// Vibration (a gamepad's rumble here) on.
  bool haptics = true;
  /// The frames-per-second counter in a corner of the screen.
  bool showFrameRate = false;
  /// Analytics events are written (off: no analytics line at all).
  bool analytics = true;
  /// Ads may be chosen by the player's interests (the ad service is told).
  bool personalisedAds = true;

  /// Reads every setting from the preference store (`PlayerPrefs`); each bad value gives its
  /// default and one log line naming the key.
  static PlayerSettings Load();
  /// Writes every setting that differs from what the store reads as (a default is not
  /// written where the store holds nothing).
  void Save() const;
  /// Puts the settings into effect at once: the audio buses, vibration, and the offline
  /// analytics and ad services of the process when they are installed.
  void Apply() const;

  friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

}  // namespace platform
