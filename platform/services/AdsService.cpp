/*
 * Holds the handler list shared by the ad services and the pointer to the installed one. Handlers
 * are kept in the order added, under numbers that are not reused, and an event is passed to those
 * matching its kind.
 */
#include "platform/services/AdsService.h"

#include <algorithm>

namespace platform {
namespace {
AdsService* g_service = nullptr;
std::uint64_t g_nextSerial = 1;
}  // namespace

AdsService::AdsService() : serial_(g_nextSerial++) {}

std::uint64_t AdsService::AddHandler(AdEventKind kind, Handler handler) {
  const std::uint64_t id = nextHandler_++;
  handlers_.push_back({id, kind, std::move(handler)});
  return id;
}

void AdsService::RemoveHandler(std::uint64_t handler) {
  std::erase_if(handlers_, [&](const Entry& e) { return e.id == handler; });
}

std::size_t AdsService::HandlerCount(AdEventKind kind) const {
  return static_cast<std::size_t>(
      std::count_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.kind == kind; }));
}

void AdsService::Raise(const AdEvent& event) {
  // A copy of the matching handlers: a handler may add or remove handlers.
  std::vector<std::pair<std::uint64_t, Handler>> matching;
  for (const Entry& e : handlers_)
    if (e.kind == event.kind) matching.emplace_back(e.id, e.handler);
  for (auto& [id, handler] : matching) {
    const std::uint64_t wanted = id;  // a structured binding is not captured by every compiler
    // Looks the number up again in the live list, because an earlier handler may have removed this
    // one: if handler 1 removes handler 2, 2 is skipped though it is in the copy.
    const bool stillThere = std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.id == wanted; });
    if (stillThere) handler(event);
  }
}

AdsService& AdsService::Get() {
  static NullAdsService fallback;
  return g_service ? *g_service : fallback;
}

void AdsService::Set(AdsService* service) { g_service = service; }

}  // namespace platform
