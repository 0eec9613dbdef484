#pragma once
// A fault that tests place in the replacement of a damaged preference store.

namespace platform {

/// A step of replacing a damaged store at which a test makes the replacement fail, or stop
/// there as a killed process would (leaving every file as it is at that moment).
struct RecoveryFault {
  enum class Kind { None, Fail, Stop };
  Kind kind = Kind::None;
  /// 1: the salvaged rows written to `prefs.sqlite3.partial` and synced; 2: that file renamed
  /// `prefs.sqlite3.new`; 3: the damaged store moved aside; 4: the new file renamed into the
  /// store's place.
  int step = 0;
};

}  // namespace platform
