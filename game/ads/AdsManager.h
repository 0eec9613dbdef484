#pragma once
// Banner and interstitial advertising.

#include "platform/core/Component.h"

namespace game {

/// Sits on the "Canvas" object beside the game manager. The mediation flows (banner from the
/// start, interstitials on result screens) live here.
class AdsManager : public platform::Component {
 public:
  static void Describe(platform::Fields<AdsManager>& f);
};

}  // namespace game
