/*
 * Key events are latched as pending bits as they arrive, and once per frame ProcessGamePads turns
 * them into the pressed, held and released words that the query methods read. The words are
 * updated and the latches emptied before OnGamePadAction runs, so a handler that queries sees the
 * new frame.
 */
#include "platform/input/GamePadManager.h"

#include "platform/hub/GameHeader.h"

GamePadManager::GamePadManager() { ClearAllGamePads(); }

GamePadManager::~GamePadManager() { ClearAllGamePads(); }

void GamePadManager::GamePadEvt(bool pressed, int actionMask, int pad) {
  if (pad != 0) return;
  unsigned int mask = static_cast<unsigned int>(actionMask);
  bool held = mask != 0 && (mask & m_words[WORD_HELD]) != 0;
  if (pressed) {
    // Held is the state as of the last processed frame, so a repeated press of a held key latches
    // nothing.
    if (!held) m_words[WORD_PENDING_PRESSES] |= mask;
  } else if (held) {
    m_words[WORD_PENDING_RELEASES] |= mask;
  }
}

void GamePadManager::ProcessGamePads() {
  unsigned int presses = m_words[WORD_PENDING_PRESSES];
  unsigned int releases = m_words[WORD_PENDING_RELEASES];
  unsigned int held = m_words[WORD_HELD];
  bool pressEvent = presses != 0 && (presses & held) == 0;
  bool releaseEvent = releases != 0 && (releases & held) != 0;
  m_words[WORD_PRESSED] = presses;
  m_words[WORD_RELEASED] = releases;
  // With held 0x5, presses 0x2 and releases 0x4 the new held word is 0x3.
  m_words[WORD_HELD] = (held | presses) & ~releases;
  m_words[WORD_PENDING_PRESSES] = 0;
  m_words[WORD_PENDING_RELEASES] = 0;
  if (pressEvent) OnGamePadAction(GAMEPAD_ACTION_PRESSED, 0);
  if (releaseEvent) OnGamePadAction(GAMEPAD_ACTION_RELEASED, 0);
}

int GamePadManager::GetGamePadAction(eGamePadActions which, int pad) const {
  // The enum values 0 to 2 double as indices of the first three words, so both enums must keep the
  // same order; the range check keeps the pending words out of reach.
  if (pad != 0 || which < GAMEPAD_ACTION_PRESSED || which > GAMEPAD_ACTION_RELEASED) return 0;
  return static_cast<int>(m_words[which]);
}

bool GamePadManager::IsGamePadButtonActive(eGamePadActions which, int mask, int pad) const {
  // A mask read as signed that is 0 or negative (the top bit) is never active.
  if (mask <= 0) return false;
  return (static_cast<unsigned int>(GetGamePadAction(which, pad)) & static_cast<unsigned int>(mask)) != 0;
}

void GamePadManager::ResetGamePad() { ClearAllGamePads(); }

void GamePadManager::ClearAllGamePads() {
  for (unsigned int& word : m_words) word = 0;
}
