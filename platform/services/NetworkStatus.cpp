#include "platform/services/NetworkStatus.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace platform {
namespace {
std::optional<NetworkReachability> g_override;

bool AnyInterfaceUp() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    if (entry.path().filename() == "lo") continue;
    std::ifstream state(entry.path() / "operstate");
    std::string value;
    if (state >> value && (value == "up" || value == "unknown")) return true;
  }
  return false;
}
}  // namespace

NetworkReachability NetworkStatus::internetReachability() {
  if (g_override) return *g_override;
  return AnyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void NetworkStatus::SetOverride(NetworkReachability value) { g_override = value; }
void NetworkStatus::ClearOverride() { g_override.reset(); }

}  // namespace platform
