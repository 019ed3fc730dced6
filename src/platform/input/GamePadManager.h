// Game-pad actions as 32-bit words of action bits (one bit per action of the application's
// key layout): pressed this frame, held, released this frame.
//
//   GamePadEvt(pressed, mask, 0);   // key events latch changes as they come
//   ProcessGamePads();              // once per frame: the latched changes become the
//                                   // frame's words, then OnGamePadAction(0 / 2, 0)
//   IsGamePadButtonActive(GAMEPAD_ACTION_HELD, mask, 0);
//
// One pad only: every pad argument must be 0; another pad reads as empty and latches
// nothing. Render thread only.
#pragma once

enum eGamePadActions : int {
  GAMEPAD_ACTION_PRESSED = 0,
  GAMEPAD_ACTION_HELD = 1,
  GAMEPAD_ACTION_RELEASED = 2,
};

class GamePadManager {
 public:
  GamePadManager();
  virtual ~GamePadManager();

  virtual void OnGamePadAction(eGamePadActions which, int pad) = 0;

  void GamePadEvt(bool pressed, int actionMask, int pad);
  void ProcessGamePads();
  int GetGamePadAction(eGamePadActions which, int pad) const;
  bool IsGamePadButtonActive(eGamePadActions which, int mask, int pad) const;
  void ResetGamePad();
  void ClearAllGamePads();

 private:
  enum { WORD_PRESSED, WORD_HELD, WORD_RELEASED, WORD_PENDING_PRESSES, WORD_PENDING_RELEASES, WORD_COUNT };
  unsigned int m_words[WORD_COUNT];
};
