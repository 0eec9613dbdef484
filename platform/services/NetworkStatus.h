#pragma once
// Whether the device can reach the internet, as the machine's interfaces tell.

#include <filesystem>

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

/// Reads the machine's network interfaces (`/sys/class/net`, or another folder of the same
/// layout): an interface other than loopback whose state is up (or unknown, as for tunnels)
/// counts as the local network; none gives NotReachable. Read at every call, so a cable
/// pulled or a network joined shows at once.
class InterfaceNetworkStatus : public NetworkService {
 public:
  explicit InterfaceNetworkStatus(std::filesystem::path interfaces = "/sys/class/net");
  NetworkReachability internetReachability() const override;

 private:
  std::filesystem::path interfaces_;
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
