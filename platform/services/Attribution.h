#pragma once
// The attribution service: started with a developer key and a callback receiver's name.

#include <string>

namespace platform {

/// What the game starts at each scene load. The key is a secret: it is never logged,
/// shown or written out.
class AttributionService {
 public:
  virtual ~AttributionService() = default;
  /// Sets the developer key (22 letters and digits).
  virtual void SetDeveloperKey(const std::string& key) = 0;
  /// Starts the service with `key` and the name of the object that receives its callbacks.
  virtual void Init(const std::string& key, const std::string& receiverName) = 0;

  /// The service of the process.
  static AttributionService& Get();
  /// Installs `service` (not owned; null restores the default).
  static void Set(AttributionService* service);
};

/// Works offline: logs that it started (receiver name and key length, never the key).
class OfflineAttribution : public AttributionService {
 public:
  void SetDeveloperKey(const std::string& key) override;
  void Init(const std::string& key, const std::string& receiverName) override;

  /// Starts so far in this process.
  int startCount() const { return starts_; }
  /// True when `Init` was given the key set before.
  bool lastInitMatchedKey() const { return matched_; }

 private:
  std::string key_;
  int starts_ = 0;
  bool matched_ = false;
};

}  // namespace platform
