#pragma once
// The preference store's part in the frame: its checkpoints and its notice to the player.

#include <string>

#include "platform/core/Engine.h"

namespace platform {

/// Keeps the installed preference store (`PlayerPrefs::Store()`) in step with the game: after
/// each scene load it checkpoints the store (`PreferenceStore::Checkpoint`: the write-ahead
/// log folded into the database and unsaved values written again), so that no checkpoint
/// runs during play; and at the end of every frame it shows the store's notice ("Progress
/// can't be saved: ...") as the standing notice "store" of the engine's `Notices`, hidden
/// again once the store saves. The program also checkpoints when the game pauses and quits.
class PreferenceKeeper : public EngineSystem {
 public:
  /// The key of the store's notice in `Notices`.
  static constexpr const char* kNoticeKey = "store";

  explicit PreferenceKeeper(Engine& engine) : engine_(engine) {}
  /// The keeper of `engine`, added on first use.
  static PreferenceKeeper& Of(Engine& engine);

  /// Checkpoints the store, then shows its notice.
  void OnSceneLoaded() override;
  /// Shows the store's notice, or hides it once the store saves.
  void OnFrameEnd() override;

 private:
  void ShowNotice();

  Engine& engine_;
  std::string shown_;
};

}  // namespace platform
