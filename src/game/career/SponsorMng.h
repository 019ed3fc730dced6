// The 7 sponsors with their bonuses, and the one the player has chosen (state 5).
//
//   sponsors->IUL_Init();            // 7 sponsors, all locked
//   sponsors->SetSponsor(3);         // 3 chosen; a previously chosen one goes back to 1
//   float prize = sponsors->GetBonus(sSponsors::BONUS_FIRST_PLACE);
#pragma once

#include "platform/hub/IUnlockable.h"
#include "platform/hub/Singleton.h"

struct sSponsors {
  // 0 to 4: performance fractions for the car physics; 5: percentage added to race
  // rewards; 6: cash per nitro bonus; 7: cash per takedown; 8 to 10: rewards for the
  // first three places.
  enum eBonus {
    BONUS_PERF_0, BONUS_PERF_1, BONUS_PERF_2, BONUS_PERF_3, BONUS_PERF_4,
    BONUS_REWARD_PERCENT, BONUS_NITRO_CASH, BONUS_TAKEDOWN_CASH,
    BONUS_FIRST_PLACE, BONUS_SECOND_PLACE, BONUS_THIRD_PLACE,
    BONUS_COUNT
  };
};

enum { SPONSOR_COUNT = 7 };
extern const float aSponsors[SPONSOR_COUNT][sSponsors::BONUS_COUNT];

class SponsorMng : public Singleton<SponsorMng>, public IUnlockable {
 public:
  void IUL_Init() override;
  void SetSponsor(int sponsor);
  int GetSponsor();  // -1 when none is chosen
  // 0 in a network game, without a chosen sponsor, or for a kind outside 0 to 10.
  float GetBonus(int kind);
  void UnlockAll();

  // The sponsor page's list, rebuilt by the menu: the unlocked sponsors' numbers in
  // ascending order, then -1 for each locked one; the count of unlocked ones.
  int m_sponsorList[SPONSOR_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
  int m_sponsorCount = 0;
};
