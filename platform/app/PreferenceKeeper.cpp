/*
 * Carries the store's notice over to the engine's Notices as its text changes, and checkpoints the
 * store after scene loads.
 */
#include "platform/app/PreferenceKeeper.h"

#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Notices.h"

namespace platform {

PreferenceKeeper& PreferenceKeeper::Of(Engine& engine) {
  if (PreferenceKeeper* existing = engine.GetSystem<PreferenceKeeper>()) return *existing;
  return engine.AddSystem<PreferenceKeeper>(engine);
}

void PreferenceKeeper::OnSceneLoaded() {
  PlayerPrefs::Checkpoint();
  ShowNotice();
}

void PreferenceKeeper::OnFrameEnd() { ShowNotice(); }

void PreferenceKeeper::ShowNotice() {
  const std::string& notice = PlayerPrefs::Store().Notice();
  // Notices is called only on a change; shown_ starts empty, so a store without a notice causes no
  // call.
  if (notice == shown_) return;
  shown_ = notice;
  if (notice.empty()) {
    Notices::Of(engine_).Hide(kNoticeKey);
  } else {
    Notices::Of(engine_).Show(kNoticeKey, notice);
  }
}

}  // namespace platform
