// The state of menu 2, whose parameter names a logo movie. It plays nothing: it keeps the
// screen cleared and passes touches on.
#pragma once

#include "platform/state/BaseState.h"

class GS_Video : public BaseState {
 public:
  GS_Video();
  const char* GetName() override;
  void StateCreate() override;
  void StateDestroy(bool unload3D) override;
  bool StateUpdate(int dt) override;
  void StateRender() override;
  void StateOnTouch(eTouchEvents event, int x, int y, int id) override;

  void PlayMovie(char* name, bool loop);
  void StopMovie();
  bool IsPlayingMovie();

  bool m_playing;
  int m_value;  // -1 from StateCreate on; not read
};
