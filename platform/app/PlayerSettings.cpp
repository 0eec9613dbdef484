#include "platform/app/PlayerSettings.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/ServiceOwner.h"
#include "platform/storage/PlayerPrefs.h"

namespace platform {
namespace {

// A stored whole number in lo..hi, or the default (said once in the log when the store holds
// something else under the key).
int ReadInt(const char* key, int fallback, int lo, int hi) {
  if (!PlayerPrefs::HasKey(key)) return fallback;
  // A text under the key reads as the default of both calls: told apart by two defaults.
  const int a = PlayerPrefs::GetInt(key, lo - 1);
  const int b = PlayerPrefs::GetInt(key, hi + 1);
  if (a != b || a < lo || a > hi) {
    Log(std::string("Settings: the stored value of \"") + key + "\" is not one it can have; using " +
        std::to_string(fallback));
    return fallback;
  }
  return a;
}

bool ReadBool(const char* key, bool fallback) { return ReadInt(key, fallback ? 1 : 0, 0, 1) == 1; }

// Writes `value` unless the store already reads as it (a default is not written over nothing,
// so a store keeps only what the player changed).
void WriteInt(const char* key, int value, int fallback) {
  if (PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key, value + 1) == value : value == fallback) return;
  PlayerPrefs::SetInt(key, value);
}

void WriteBool(const char* key, bool value, bool fallback) { WriteInt(key, value ? 1 : 0, fallback ? 1 : 0); }

}  // namespace

PlayerSettings PlayerSettings::Load() {
  const PlayerSettings d;
  PlayerSettings s;
  s.effects = ReadBool(kEffectsKey, d.effects);
  s.effectsVolume = ReadInt(kEffectsVolumeKey, d.effectsVolume, 0, 100);
  s.music = ReadBool(kMusicKey, d.music);
  s.musicVolume = ReadInt(kMusicVolumeKey, d.musicVolume, 0, 100);
  s.haptics = ReadBool(kHapticsKey, d.haptics);
  s.showFrameRate = ReadBool(kFrameRateKey, d.showFrameRate);
  s.analytics = ReadBool(kAnalyticsKey, d.analytics);
  s.personalisedAds = ReadBool(kPersonalisedAdsKey, d.personalisedAds);
  return s;
}

void PlayerSettings::Save() const {
  const PlayerSettings d;
  WriteBool(kEffectsKey, effects, d.effects);
  WriteInt(kEffectsVolumeKey, std::clamp(effectsVolume, 0, 100), d.effectsVolume);
  WriteBool(kMusicKey, music, d.music);
  WriteInt(kMusicVolumeKey, std::clamp(musicVolume, 0, 100), d.musicVolume);
  WriteBool(kHapticsKey, haptics, d.haptics);
  WriteBool(kFrameRateKey, showFrameRate, d.showFrameRate);
  WriteBool(kAnalyticsKey, analytics, d.analytics);
  WriteBool(kPersonalisedAdsKey, personalisedAds, d.personalisedAds);
}

void PlayerSettings::Apply() const {
  Audio& audio = Audio::Get();
  audio.SetEnabled(AudioBus::Effects, effects);
  audio.SetVolume(AudioBus::Effects, static_cast<float>(std::clamp(effectsVolume, 0, 100)) / 100.0f);
  audio.SetEnabled(AudioBus::Music, music);
  audio.SetVolume(AudioBus::Music, static_cast<float>(std::clamp(musicVolume, 0, 100)) / 100.0f);
  Haptics::SetEnabled(haptics);
  ServiceOwner& services = ServiceOwner::Process();
  if (OfflineAnalytics* analyticsService = services.offlineAnalytics()) analyticsService->SetEnabled(analytics);
  if (OfflineAdsService* ads = services.offlineAds()) ads->SetPersonalisedAds(personalisedAds);
}

}  // namespace platform
