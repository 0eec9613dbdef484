/*
 * Answers whether the network can be reached by looking for one usable entry in a fresh list of
 * interface addresses. A call goes first to the override, then to the installed service, and
 * otherwise to a fallback that lists this machine's interfaces. Nothing is cached between calls.
 */
#include "platform/services/NetworkStatus.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include <optional>
#include <utility>

namespace platform {
namespace {
// Empty means no override, so a forced NotReachable still differs from none.
std::optional<NetworkReachability> g_override;
NetworkService* g_service = nullptr;
}  // namespace

NetworkService& NetworkService::Get() {
  static InterfaceNetworkStatus fallback;
  return g_service ? *g_service : fallback;
}

void NetworkService::Set(NetworkService* service) { g_service = service; }

std::vector<InterfaceAddress> ListInterfaceAddresses() {
  std::vector<InterfaceAddress> out;
#if defined(__EMSCRIPTEN__)
  // A page sees no interfaces: the browser's own word (navigator.onLine) stands for one.
  if (EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0) {
    InterfaceAddress browser;
    browser.name = "browser";
    browser.up = browser.running = browser.internetAddress = true;
    out.push_back(std::move(browser));
  }
  return out;
#else
  ifaddrs* list = nullptr;
  // A failed listing gives an empty list, which ReachabilityOf reads as NotReachable.
  if (::getifaddrs(&list) != 0) return out;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    InterfaceAddress address;
    address.name = entry->ifa_name ? entry->ifa_name : "";
    address.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    address.up = (entry->ifa_flags & IFF_UP) != 0;
    address.running = (entry->ifa_flags & IFF_RUNNING) != 0;
    // The system may list an entry with a null address; it becomes AF_UNSPEC and so doesn't count
    // as an internet address.
    const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
    address.internetAddress = family == AF_INET || family == AF_INET6;
    out.push_back(std::move(address));
  }
  ::freeifaddrs(list);
  return out;
#endif
}

InterfaceNetworkStatus::InterfaceNetworkStatus(std::function<std::vector<InterfaceAddress>()> list)
    : list_(std::move(list)) {}

NetworkReachability InterfaceNetworkStatus::internetReachability() const {
  // Calling an empty std::function would throw, so a missing lister counts as no interfaces.
  return ReachabilityOf(list_ ? list_() : std::vector<InterfaceAddress>{});
}

NetworkReachability InterfaceNetworkStatus::ReachabilityOf(const std::vector<InterfaceAddress>& addresses) {
  // A single entry must meet all four conditions: a running loopback with an IPv4 address beside a
  // running cable link without one still gives NotReachable.
  for (const InterfaceAddress& a : addresses)
    if (!a.loopback && a.up && a.running && a.internetAddress) return NetworkReachability::ReachableViaLocalAreaNetwork;
  return NetworkReachability::NotReachable;
}

NetworkReachability NetworkStatus::internetReachability() {
  if (g_override) return *g_override;
  return NetworkService::Get().internetReachability();
}

void NetworkStatus::SetOverride(NetworkReachability value) { g_override = value; }
void NetworkStatus::ClearOverride() { g_override.reset(); }

}  // namespace platform
