#pragma once
// The analytics service: events with ordered parameters, queued and sent on request.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// A parameter value: a 32-bit integer or a text.
using AnalyticsValue = std::variant<int, std::string>;
/// Parameters in the order they were given.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

/// One reported event.
struct AnalyticsEvent {
  double time = 0.0;  ///< seconds of the engine's unscaled clock when it was reported
  std::string name;
  AnalyticsParams params;
};

/// What the game reports to. One service object for the process (`Get`).
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  /// Queues an event.
  virtual void ReportEvent(const std::string& name, AnalyticsParams params) = 0;
  /// Sends every queued event now.
  virtual void SendBuffer() = 0;

  /// The service of the process (an offline one writing nowhere until one is installed).
  static AnalyticsService& Get();
  /// Installs `service` (not owned; null restores the default). The services owner does it.
  static void Set(AnalyticsService* service);
};

/// Works with no network: `SendBuffer` appends the queued events as JSON lines to a file
/// (`analytics.jsonl` in the data directory), one object a line:
/// `{"t": 1.25, "name": "level_start", "params": {"level": 3}}`, params in the order given.
/// `t` is read when the event is reported, from the engine's unscaled clock (real time in a
/// window, the simulated clock in headless runs, so a headless replay writes the same
/// lines). Without a file the events are only kept in memory (`sent`). A file that cannot be
/// written is logged once and never stops the game.
class OfflineAnalytics : public AnalyticsService {
 public:
  /// Sent events kept in memory for reading back; older ones are forgotten. A level reports
  /// about five, so this holds the last few dozen levels and a long session's memory stays
  /// flat after them (the file, when there is one, keeps every line).
  static constexpr std::size_t kKeptEvents = 256;
  /// Seconds for `t`; the default reads the current engine's unscaled clock (0 without one).
  using Clock = std::function<double()>;
  /// `file` empty: keep events in memory only.
  explicit OfflineAnalytics(std::filesystem::path file = {}, Clock clock = {});
  /// Queues the event; dropped while switched off.
  void ReportEvent(const std::string& name, AnalyticsParams params) override;
  void SendBuffer() override;
  /// Off (the player's choice): events reported from now on are dropped, and so are those
  /// still queued, so no line is written until it is on again. On at construction.
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }

  /// Events waiting for the next send.
  const std::vector<AnalyticsEvent>& queued() const { return queued_; }
  /// Events sent so far, the last `kKeptEvents` of them (tests, summaries).
  const std::vector<AnalyticsEvent>& sent() const { return sent_; }
  /// One JSON line for an event (without the newline).
  static std::string ToJsonLine(const AnalyticsEvent& event);

 private:
  std::filesystem::path file_;
  Clock clock_;
  std::vector<AnalyticsEvent> queued_;
  std::vector<AnalyticsEvent> sent_;
  bool reportedWriteError_ = false;
  bool enabled_ = true;
};

}  // namespace platform
