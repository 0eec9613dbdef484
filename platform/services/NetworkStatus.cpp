/*
 * Answers reachability in a fixed order: a forced value first, then the installed service, then a
 * fallback that scans interface folders.
 */
#include "platform/services/NetworkStatus.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace platform {
namespace {
std::optional<NetworkReachability> g_override;
NetworkService* g_service = nullptr;
}  // namespace

NetworkService& NetworkService::Get() {
  static InterfaceNetworkStatus fallback;
  return g_service ? *g_service : fallback;
}

void NetworkService::Set(NetworkService* service) { g_service = service; }

InterfaceNetworkStatus::InterfaceNetworkStatus(std::filesystem::path interfaces) : interfaces_(std::move(interfaces)) {}

NetworkReachability InterfaceNetworkStatus::internetReachability() const {
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop, so the answer is
  // NotReachable instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(interfaces_, ec)) {
    if (entry.path().filename() == "lo") continue;
    std::ifstream type(entry.path() / "type");
    int kind = 0;
    // A missing or unreadable type does not skip the interface; its state still decides.
    if (type >> kind && kind == 772) continue;  // another loopback device
    std::ifstream state(entry.path() / "operstate");
    std::string value;
    // A state that cannot be read leaves `value` empty and does not count; the first match ends
    // the scan.
    if (state >> value && (value == "up" || value == "unknown")) return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

NetworkReachability NetworkStatus::internetReachability() {
  if (g_override) return *g_override;
  return NetworkService::Get().internetReachability();
}

void NetworkStatus::SetOverride(NetworkReachability value) { g_override = value; }
void NetworkStatus::ClearOverride() { g_override.reset(); }

}  // namespace platform
