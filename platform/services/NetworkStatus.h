#pragma once
// Whether the device can reach the internet, as the interfaces of the process's network tell.

#include <functional>
#include <string>
#include <vector>

namespace platform {

/// Reachability kinds.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// The network status service of the process.
class NetworkService {
 public:
  virtual ~NetworkService() = default;
  /// Reachability now.
  virtual NetworkReachability internetReachability() const = 0;

  /// The service of the process: the installed one, else one reading this machine's
  /// interfaces.
  static NetworkService& Get();
  /// Installs `service` (not owned; null restores the default). The services owner does it.
  static void Set(NetworkService* service);
};

/// One address of one network interface, as the system lists them (an interface without an
/// address is listed once, with none).
struct InterfaceAddress {
  std::string name;
  bool loopback = false;         ///< the interface loops back to this machine
  bool up = false;               ///< switched on
  bool running = false;          ///< its link works (a cable in, a network joined)
  bool internetAddress = false;  ///< the entry holds an IPv4 or IPv6 address
};

/// The addresses of the interfaces of the process's own network namespace (`getifaddrs`):
/// a process shut in a namespace without network sees only its loopback. Empty when the
/// system cannot list them.
std::vector<InterfaceAddress> ListInterfaceAddresses();

/// Reachability from the interfaces of the process's network: the local network when some
/// interface other than loopback is up, running and has an internet address; none gives
/// NotReachable. Asked at every call, so a cable pulled or a network joined shows at once.
class InterfaceNetworkStatus : public NetworkService {
 public:
  /// Lists the interfaces with `list` (the system's by default; tests give their own).
  explicit InterfaceNetworkStatus(std::function<std::vector<InterfaceAddress>()> list = ListInterfaceAddresses);
  NetworkReachability internetReachability() const override;

  /// Reachability of the interfaces `addresses`.
  static NetworkReachability ReachabilityOf(const std::vector<InterfaceAddress>& addresses);

 private:
  std::function<std::vector<InterfaceAddress>()> list_;
};

/// The game's way to the network status.
class NetworkStatus {
 public:
  /// Reachability now, from the service of the process; an override (tests) wins.
  static NetworkReachability internetReachability();
  /// Forces a value (tests); `ClearOverride` returns to the service.
  static void SetOverride(NetworkReachability value);
  static void ClearOverride();
};

}  // namespace platform
