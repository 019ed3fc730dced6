/*
 * Keeps the choice of sponsor as state 5 among the unlock states and not in a field of its own, so
 * choosing rewrites states, finding the choice is a scan, and a bonus is a table lookup after that
 * scan.
 */
#include "game/career/SponsorMng.h"

#include "net/core/COnline.h"

const float aSponsors[SPONSOR_COUNT][sSponsors::BONUS_COUNT] = {
    {0.03f, 0.02f, 0, 0, 0, 0, 0, 0, 1000, 500, 0},
    {0, 0, 0.05f, 0, 0, 0, 0, 400, 0, 0, 0},
    {0, 0.05f, 0, 0, 0, 0, 0, 0, 500, 500, 500},
    {0, 0, 0, 0.05f, 0, 0, 0, 0, 1500, 0, 0},
    {0, 0, 0, 0, 0.05f, 0, 200, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 10, 0, 0, 1000, 1000, 1000},
    {0.05f, 0, 0, 0.05f, 0, 5, 0, 0, 0, 0, 0},
};

namespace {
const int kChosen = 5;
}

void SponsorMng::IUL_Init() {
  delete[] m_states;
  m_states = new int[SPONSOR_COUNT]();
  m_count = SPONSOR_COUNT;
}

void SponsorMng::SetSponsor(int sponsor) {
  for (int i = 0; i < IUL_GetCount(); ++i) {
    // Only the old choice is set back, so locked sponsors stay locked and GetSponsor does not meet
    // a second 5.
    if (i != sponsor && IUL_GetState(i) == kChosen) IUL_SetState(i, 1);
  }
  IUL_SetState(sponsor, kChosen);
}

int SponsorMng::GetSponsor() {
  for (int i = 0; i < IUL_GetCount(); ++i) {
    if (IUL_GetState(i) == kChosen) return i;
  }
  return -1;
}

float SponsorMng::GetBonus(int kind) {
  if (kind < 0 || kind >= sSponsors::BONUS_COUNT || GetOnline()->IsOnlineGame()) return 0.0f;
  const int sponsor = GetSponsor();
  if (sponsor < 0 || sponsor >= SPONSOR_COUNT) return 0.0f;
  return aSponsors[sponsor][kind];
}

void SponsorMng::UnlockAll() {
  for (int i = 0; i < IUL_GetCount(); ++i) {
    if (IUL_GetState(i) == 0) IUL_SetState(i, 1);
  }
}
