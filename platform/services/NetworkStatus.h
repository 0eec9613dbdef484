#pragma once
// Whether the device can reach the internet, as the machine's interfaces tell.

namespace platform {

/// Reachability kinds.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// The network status of the process.
class NetworkStatus {
 public:
  /// Reachability now: a network interface other than loopback that is up counts as the
  /// local network; none gives NotReachable. An override (tests) wins.
  static NetworkReachability internetReachability();
  /// Forces a value (tests); `clear` returns to reading the interfaces.
  static void SetOverride(NetworkReachability value);
  static void ClearOverride();
};

}  // namespace platform
