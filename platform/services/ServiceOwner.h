#pragma once
// The one owner of the outside services: it installs each into its facade and removes them
// in reverse order on every way out of a start.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/OfflineAds.h"

namespace platform {

class Engine;
class OfflineAnalytics;

/// What the offline services of a start need.
struct OfflineServicesConfig {
  /// Where analytics lines go (`analytics.jsonl` in the data directory); empty: memory only.
  std::filesystem::path analyticsFile;
  /// How the offline ad service behaves (load time, injected failures, closing by itself).
  OfflineAdsOptions ads;
};

/// Lives for the process (`Process()`). A start opens a `Scope`, installs services through
/// it, and whatever way the start ends (an early refusal, a failed window, the end of the
/// game) the scope's end removes every service in the reverse order of installation, each
/// taken out of its facade before it is destroyed. A second start in the same process then
/// begins from nothing.
class ServiceOwner {
 public:
  /// The owner of this process.
  static ServiceOwner& Process();

  /// Removes what a start installed when it ends. Move-only; one open at a time.
  class [[nodiscard]] Scope {
   public:
    explicit Scope(ServiceOwner& owner) : owner_(&owner) {}
    Scope(Scope&& other) noexcept : owner_(other.owner_) { other.owner_ = nullptr; }
    Scope& operator=(Scope&&) = delete;
    ~Scope() {
      if (owner_) owner_->RemoveAll();
    }
    ServiceOwner& owner() const { return *owner_; }

   private:
    ServiceOwner* owner_;
  };
  /// Opens the scope of a start (anything still installed is removed first).
  Scope Begin();

  /// Owns `service` and makes it the one that `install` puts in its facade; the removal
  /// calls `install(nullptr)` first, then destroys it. Returns the service. Anything a start
  /// must hold for its length goes in this way (the program puts its build settings in
  /// first, so they are removed last).
  template <class T, class Facade>
  T& Install(std::unique_ptr<T> service, void (*install)(Facade*)) {
    T& ref = *service;
    install(&ref);
    std::shared_ptr<void> held = std::move(service);
    entries_.push_back({[install] { install(nullptr); }, std::move(held)});
    return ref;
  }

  /// Installs the offline implementation of every service, in this order: network status,
  /// haptics, attribution, analytics, ads.
  void InstallOffline(const OfflineServicesConfig& config);
  /// Removes everything installed, last installed first.
  void RemoveAll();
  /// Services installed now.
  std::size_t installedCount() const { return entries_.size(); }

  /// The installed offline analytics, or null.
  OfflineAnalytics* offlineAnalytics() const { return offlineAnalytics_; }
  /// The installed offline ad service, or null.
  OfflineAdsService* offlineAds() const { return offlineAds_; }
  /// Lets the offline services take part in `engine`'s frames: the ad service advances on
  /// the unscaled frame time at the start of each frame (`OnFrameBegin`), so loads finish
  /// and a shown ad closes by itself while the game is paused. Safe after removal: each
  /// frame asks the owner for what is installed then. What the ad service shows is drawn by
  /// `OfflineAdsPresenter` (platform/app).
  void Attach(Engine& engine);

 private:
  struct Entry {
    std::function<void()> uninstall;
    std::shared_ptr<void> service;
  };
  std::vector<Entry> entries_;
  OfflineAdsService* offlineAds_ = nullptr;
  OfflineAnalytics* offlineAnalytics_ = nullptr;
};

}  // namespace platform
