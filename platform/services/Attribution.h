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
  /// One session a process: a start after the first changes nothing.
  virtual void Init(const std::string& key, const std::string& receiverName) = 0;

  /// The service of the process: the installed one, else an offline one.
  static AttributionService& Get();
  /// Installs `service` (not owned; null restores the default). The services owner does it.
  static void Set(AttributionService* service);
};

/// Works offline: the first start opens the session and logs it (receiver name and key
/// length, never the key); a repeated start only logs that the session is already open.
class OfflineAttribution : public AttributionService {
 public:
  void SetDeveloperKey(const std::string& key) override;
  void Init(const std::string& key, const std::string& receiverName) override;

  /// Starts asked for so far.
  int startCount() const { return starts_; }
  /// Sessions opened (0 or 1).
  int sessionCount() const { return sessions_; }
  /// True when the last `Init` was given the key set before.
  bool lastInitMatchedKey() const { return matched_; }

 private:
  std::string key_;
  int starts_ = 0;
  int sessions_ = 0;
  bool matched_ = false;
};

}  // namespace platform
