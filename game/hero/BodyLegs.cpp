/*
 * Asks the legs for a pose by writing a number into each one's eventID, skipping legs that are
 * gone or already in that state.
 */
#include "game/hero/Body.h"

// Body: the leg commands. Every leg of the leg container follows the pose asked for.

#include "game/hero/Leg.h"
#include "game/run/MainController.h"

namespace game {

void Body::RunLegs() {
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID != 1) l->eventID = 1;
}

void Body::JumpLegs() {
  if (MainController* mc = MainController::Instance()) {
    mc->callTaptic(0.0f, 1, 2);
    mc->CreateJumpPP();
  }
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID != 2) l->eventID = 2;
}

void Body::JumpFinishLegs() {
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID != 3) l->eventID = 3;
}

// Only legs in state 1 go back to 0, so a jump (2), finish (3) or hidden (4) pose survives a stop.
void Body::StopLegs() {
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID == 1) l->eventID = 0;
}

void Body::HideLegs() {
  for (const auto& leg : listLeg)
    if (Leg* l = leg.Get(); l && l->eventID != 4) l->eventID = 4;
}

}  // namespace game
