// The device's handler for graphics tasks: run on the render thread, one task per
// device pass, never waiting for work.
#pragma once

#include <atomic>

#include "task/CCpuTaskHandler.h"

namespace strova {
namespace task {

class CCpuGraphicsTaskHandler : public CCpuTaskHandler {
 public:
  // Its id moves from the CPU handlers' mask to the graphics handlers' mask.
  CCpuGraphicsTaskHandler();
  ~CCpuGraphicsTaskHandler() override;

  // The device's call once per run: at most one graphics task, oldest first.
  void runPass() { run(false); }

  // Ids of every graphics task handler.
  static std::atomic<unsigned> HandlersMask;
};

}  // namespace task
}  // namespace strova
