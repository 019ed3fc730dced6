// A task that a worker hands back to the render thread: only the device's graphics
// task handler runs it, one per device pass.
#pragma once

#include "task/CCpuGraphicsTaskHandler.h"
#include "task/CCpuTask.h"

namespace strova {
namespace task {

class CCpuGraphicsTask : public CCpuTask {
 public:
  template <typename T>
  CCpuGraphicsTask(const T& function, bool managed) : CCpuTask(function, managed) {
    m_affinityMask = CCpuGraphicsTaskHandler::HandlersMask.load();
  }

  static unsigned TaskType;
};

}  // namespace task
}  // namespace strova
