/*
 * Builds the digest by letting each helper append its words to one shared string. The state goes
 * first because its word is the only one without a leading space; the others bring their own
 * separator.
 */
#include "app/RunDigest.h"

#include <cstdio>

#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/race/GS_Race.h"
#include "os/RandomSources.h"
#include "os/Randomizer.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "system/WumStep.h"

namespace {

void AppendState(std::string* line) {
  const char* name = nullptr;
  int page = 0;
  if (Game::s_pInstance) {
    if (BaseState* state = Game::GetCurrentState()) name = state->GetName();
    page = static_cast<int>(Game::GetStateStack()->m_currentMenu);
  }
  *line += "state=";
  *line += name ? name : "";
  *line += " page=" + std::to_string(page);
}

void AppendCars(std::string* line) {
  // Testing s_pInstance first keeps GetCurrentState from being called without a game, and outside
  // a race the world is not touched.
  if (!GS_Race::FromState(Game::s_pInstance ? Game::GetCurrentState() : nullptr)) return;
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i) {
    RaceCar* car = world.Player(i);
    // An empty slot is skipped; the word is labelled with m_raceIndex, not with the slot number i.
    if (!car) continue;
    const strova::core::vector3df& p = car->PhysicObject::m_position;
    char word[160];
    // Four %.9g numbers of at most 16 characters each fit well within the 160 bytes.
    std::snprintf(word, sizeof word, " car%d=%.9g,%.9g,%.9g,%.9g", car->m_raceIndex, p.X, p.Y, p.Z,
                  car->GetCurrentSpeed(false));
    *line += word;
  }
}

void AppendDraws(std::string* line) {
  for (const strova::os::RandomDraws* draws : strova::os::listedRandomDraws()) {
    *line += " rand.";
    *line += draws->name();
    *line += "=" + std::to_string(draws->steps());
  }
}

}  // namespace

std::string RunDigestLine() {
  std::string line;
  AppendState(&line);
  AppendCars(&line);
  AppendDraws(&line);
  line += " audio_late=" + std::to_string(wum::LateAudioSteps());
  return line;
}

void PlantRandomDraw() { strova::os::Randomizer::rand(); }
