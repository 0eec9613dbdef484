/*
 * Keeps the services of a start on one stack: installing pushes an entry, and RemoveAll pops them
 * until none is left. The frame system stores only the engine and looks up the ad service through
 * the process owner each frame, so Attach may come before or after InstallOffline.
 */
#include "platform/services/ServiceOwner.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/services/AdsService.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Haptics.h"
#include "platform/services/NetworkStatus.h"

namespace platform {
namespace {

// Moves the offline ad service on at the start of every frame, on unscaled time.
class ServiceFrame final : public EngineSystem {
 public:
  explicit ServiceFrame(Engine& engine) : engine_(engine) {}
  void OnFrameBegin() override {
    if (OfflineAdsService* ads = ServiceOwner::Process().offlineAds()) ads->Advance(engine_.clock().unscaledDeltaTime);
  }

 private:
  Engine& engine_;
};

}  // namespace

ServiceOwner& ServiceOwner::Process() {
  static ServiceOwner owner;
  return owner;
}

ServiceOwner::Scope ServiceOwner::Begin() {
  RemoveAll();
  return Scope(*this);
}

void ServiceOwner::InstallOffline(const OfflineServicesConfig& config) {
  Install(std::make_unique<InterfaceNetworkStatus>(), &NetworkService::Set);
  Install(std::make_unique<OfflineHaptics>(), &HapticsService::Set);
  Install(std::make_unique<OfflineAttribution>(), &AttributionService::Set);
  offlineAnalytics_ = &Install(std::make_unique<OfflineAnalytics>(config.analyticsFile), &AnalyticsService::Set);
  offlineAds_ = &Install(std::make_unique<OfflineAdsService>(config.ads), &AdsService::Set);
}

void ServiceOwner::RemoveAll() {
  // These pointers are borrowed from the entries, so both go null before any service is destroyed.
  offlineAds_ = nullptr;
  offlineAnalytics_ = nullptr;
  while (!entries_.empty()) {
    // The entry leaves the vector before its uninstall call runs, so installedCount() already
    // excludes it.
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    entry.uninstall();
    entry.service.reset();
  }
}

void ServiceOwner::Attach(Engine& engine) {
  // Attaching the same engine twice must not advance the ads twice a frame.
  if (!engine.GetSystem<ServiceFrame>()) engine.AddSystem<ServiceFrame>(engine);
}

}  // namespace platform
