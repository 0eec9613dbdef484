/*
 * Keeps one offline attribution session for the process, and counts the starts asked for apart
 * from the session opened.
 */
#include "platform/services/Attribution.h"

#include "platform/core/Log.h"

namespace platform {
namespace {
AttributionService* g_service = nullptr;
}

AttributionService& AttributionService::Get() {
  static OfflineAttribution fallback;
  return g_service ? *g_service : fallback;
}

void AttributionService::Set(AttributionService* service) { g_service = service; }

void OfflineAttribution::SetDeveloperKey(const std::string& key) { key_ = key; }

void OfflineAttribution::Init(const std::string& key, const std::string& receiverName) {
  ++starts_;
  // Set before the early returns, so a repeated or refused start updates it too. An empty key
  // never matches, and a start refused for it leaves a later one free to open the session.
  matched_ = !key.empty() && key == key_;
  if (key.empty()) {
    LogWarning("Attribution: not started, no developer key is set");
    return;
  }
  if (sessions_ > 0) {
    Log("Attribution: already started; the session goes on");
    return;
  }
  ++sessions_;
  Log("Attribution: started for receiver \"" + receiverName + "\" with a developer key of " +
      std::to_string(key.size()) + " characters");
}

}  // namespace platform
