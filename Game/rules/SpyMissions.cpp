/*
 * Turns a chosen spy action into request events for the espionage server and works out its chance
 * of success. One roll is drawn first; missions abroad pick their event numbers by the action and
 * carry that roll, while counter-espionage at home makes a series of draws of its own. Nothing is
 * posted here: the caller owns the returned events. Moving a draw changes what the later ones
 * give.
 */
#include "rules/SpyMissions.h"

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "platform/GameRandom.h"
#include "rules/EspionageServer.h"
#include "rules/Relation.h"

namespace {

const TypedId kEspionageServer(2, 10);
// Passed to GetSpyActionChance like an action number; it is not itself a percentage.
constexpr uint32_t kChancePerSpy = 13;
constexpr uint32_t kCounterEspionage = 14;

// The record's own field names choose the branch at compile time, as the payloads name the same
// two results differently.
template <class P>
void Fill(P& p, uint32_t target, uint32_t actor, uint8_t success, uint8_t second) {
  p.target = target;
  p.requester = actor;
  if constexpr (requires { p.firstFlag; }) {
    p.firstFlag = success;
    p.secondFlag = second;
  } else {
    p.success = success;
    p.undetected = second;
  }
}

std::unique_ptr<CKQEvent> Request(uint16_t type, uint32_t target, uint32_t actor, uint8_t success, uint8_t second,
                                  uint8_t variant) {
  auto event = std::make_unique<EventDiplomaticRequest>(type, kEspionageServer);
  Fill(event->Record(), target, actor, success, second);
  event->Record().thirdFlag = variant;
  return event;
}

// An index outside the country table counts as no spies.
uint32_t SpiesOf(const Country& c, uint32_t target) {
  return target < static_cast<uint32_t>(kCountryCount) ? c.per_country_value[target] : 0;
}

bool Asleep(const Country& c, uint32_t target) { return target < static_cast<uint32_t>(kCountryCount) && c.allies[target]; }

int NonZero(platform::RandomGenerator& random) {
  const int r = random.Next();
  return r == 0 ? 1 : r;
}

// The hunt at home: n = own spies at home + 5 draws among the countries spying on the actor.
void Hunt(const Country& actor, platform::RandomGenerator& random, SpyRoll& last,
          std::vector<std::unique_ptr<CKQEvent>>& out) {
  const uint32_t self = actor.GetIndex();
  std::vector<uint32_t> spying;
  for (int32_t i = 1; i < kCountryCount; ++i)
    if (const Country* c = GetCountryByIndex(i); c && c != &actor && SpiesOf(*c, self) > 0)
      spying.push_back(static_cast<uint32_t>(i));
  // Three spies at home give 8 draws. The sum is 64-bit, so adding 5 cannot wrap a large count.
  const int64_t n = static_cast<int64_t>(SpiesOf(actor, self)) + 5;
  bool caughtNone = true;
  for (int64_t k = 0; !spying.empty() && k < n; ++k) {
    // Countries stay in the list after a catch, so one country can be caught several times.
    uint32_t c = spying[static_cast<size_t>(random.Next()) % spying.size()];
    const int r = NonZero(random);
    // Sleeping spies are harder to find: one more pick, kept whatever it is.
    if (const Country* caught = GetCountryByIndex(static_cast<int32_t>(c)); caught && Asleep(*caught, self))
      c = spying[static_cast<size_t>(random.Next()) % spying.size()];
    last.success = HuntSucceeds(actor, r) ? 1 : 0;
    // Remainders 6 to 9 give 1. The draw is made after a failed hunt too, so success does not
    // shift the later draws.
    last.secondRoll = random.Next() % 10 > 5 ? 1 : 0;
    if (last.success) {
      out.push_back(Request(448, c, self, 1, last.secondRoll, 0));
      caughtNone = false;
    }
  }
  if (caughtNone) out.push_back(Request(448, self, self, 0, 0, 0));
  // This carries the last draw only: a catch on the second of 8 draws followed by a miss on the
  // eighth reports 0. With nobody spying it carries the roll passed in.
  out.push_back(Request(456, self, self, last.success, last.secondRoll, 1));
}

}  // namespace

float SpyMissionTotal(uint32_t action, const Country& actor, uint32_t target) {
  // A listed chance of 20 with 4 spies at 2 each gives 28.
  const float perSpy = GetSpyActionChance(kChancePerSpy, &actor);
  return GetSpyActionChance(action, &actor) + static_cast<float>(SpiesOf(actor, target)) * perSpy;
}

int32_t GetSpyMissionChance(const Country& actor, uint32_t action, uint32_t target) {
  return static_cast<int32_t>(SpyMissionTotal(action, actor, target));
}

std::vector<std::unique_ptr<CKQEvent>> ComposeSpyMission(int32_t action, const Country& actor, uint32_t subject,
                                                         uint32_t area, uint32_t minister,
                                                         platform::RandomGenerator& random) {
  const uint32_t self = actor.GetIndex();
  SpyRoll roll = DrawSpyRoll(static_cast<uint32_t>(action), actor, subject, random);
  std::vector<std::unique_ptr<CKQEvent>> out;
  const auto plain = [&](uint16_t type, uint8_t variant = 0) {
    out.push_back(Request(type, subject, self, roll.success, roll.secondRoll, variant));
  };
  // At home, actions other than 2 and 14 return an empty list. Action 2 ignores the roll and
  // reports success.
  if (subject == self) {
    if (action == 2) out.push_back(Request(443, self, self, 1, 1, 0));
    if (action == static_cast<int32_t>(kCounterEspionage)) Hunt(actor, random, roll, out);
    return out;
  }
  switch (action) {
    case 0: plain(449); break;
    case 1: {
      auto event = std::make_unique<Type455Event>(455, kEspionageServer);
      Fill(event->Record(), subject, self, roll.success, roll.secondRoll);
      event->Record().position = minister;
      out.push_back(std::move(event));
      break;
    }
    case 2: plain(443, 1); break;
    case 3: plain(444); break;
    case 4: plain(454); break;
    case 5: plain(445); break;
    case 6: plain(451); break;
    case 7: {
      auto event = std::make_unique<Type446Event>(446, kEspionageServer);
      Fill(event->Record(), subject, self, roll.success, roll.secondRoll);
      event->Record().area = area;
      out.push_back(std::move(event));
      break;
    }
    case 11: plain(447); break;
    case 12: plain(450); break;
    case 13: plain(452); break;
    case 14:
      // Both events carry the same single roll; Hunt is not used abroad.
      plain(448, 1);
      plain(456, 1);
      break;
    default: plain(443); break;
  }
  return out;
}
