// The race car's AI driver: made on first use, run before the car's frame for the AI
// control type, printed on the AI debug page.
#include "game/ai/AICar.h"
#include "game/car/RaceCar.h"

AIDriverHolder::~AIDriverHolder() { delete m_ai; }

AICar* RaceCar::GetAI() {
  if (!m_aiHolder.m_ai) {
    m_aiHolder.m_ai = new AICar();
    m_aiHolder.m_ai->AIInit(this);
  }
  return m_aiHolder.m_ai;
}

void RaceCar::RunAIDriver(int dt) { GetAI()->AIUpdate(dt); }

void RaceCar::PrintDebugInfo(int page) {
  if (page == 4) GetAI()->PrintDebugAi();
}

int RaceCar::CurrentBehaviour() const { return m_aiHolder.m_ai ? m_aiHolder.m_ai->m_behaviour : -1; }
float RaceCar::AITargetSpeed() const {
  return m_aiHolder.m_ai ? static_cast<float>(m_aiHolder.m_ai->m_targetSpeedShown) : 0.0f;
}

void RaceCar::ResetAIDriver(bool full) { GetAI()->AIReset(full); }
