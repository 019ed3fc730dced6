// Stepped audio: a run whose clocks move by a fixed frame step (the desktop launcher's) must
// hear the same sounds, and see the game decide the same from "is this sound still playing",
// however fast the machine is. With stepping on, the engine's update threads do not run by
// the wall clock: each StepAudio runs their passes once on the caller's thread, then lets the
// output's writer mix up to the stepped time plus its device buffer and waits until it has.
// So no audio work overlaps the caller's frame, and each frame finds the mix where the
// frame clock puts it. A writer that has not caught up after five seconds (a machine far
// behind) is left mixing into the frame, as an unstepped writer always runs: the mix meets
// the frame's sound starts and passes only under the driver's and the voices' mutexes. The
// step then says so once per stepped run, in the log at once (level 2).
#pragma once

#include <atomic>

namespace wum {

class WumThread;

// Before the engine starts its threads. Turning stepping off gives the update threads
// registered while it was on threads of their own.
void SetSteppedAudio(bool on);
bool IsSteppedAudio();

// Moves the stepped time on by `seconds`: the update passes, then the writer's catch-up.
void StepAudio(double seconds);
// The stepped time in seconds (the engine clock while stepping is on).
double SteppedAudioTime();
// The steps since stepping was last turned on whose writer had not caught up in time (each
// left it mixing into the frame): a run's sound, and what the game decides from it, then
// depends on the machine's pace.
int LateAudioSteps();

// The update threads' side: a thread made while stepping is on has its passes run by
// StepAudio, in the order the threads were made.
void AddSteppedThread(WumThread* thread);
void RemoveSteppedThread(WumThread* thread);

// The output writer's side. A writer registers (before its thread starts) with the frames
// its device buffer holds and the flags that stop or pause it; StepAudio waits for it while
// it runs, is not paused, and has not yet mixed up to the stepped time plus its buffer.
struct SteppedWriter {
  int bufferFrames = 0;
  int sampleRate = 44100;
  const std::atomic<bool>* running = nullptr;
  const std::atomic<bool>* paused = nullptr;
  // Kept under the gate's lock: the stepped time at registration, and the writer's state.
  double startTime = 0.0;
  long long written = 0;
  bool started = false;
  bool waiting = false;
};
void AddSteppedWriter(SteppedWriter* writer);
void RemoveSteppedWriter(SteppedWriter* writer);
// Blocks the writer until it may mix its next block (`written` frames so far): at once when
// stepping is off or the writer stops.
void AwaitWriteTurn(SteppedWriter* writer, long long written);
// Wakes a writer blocked in AwaitWriteTurn so that it sees its running flag (shutdown).
void WakeSteppedWriters();

}  // namespace wum
