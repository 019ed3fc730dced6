#include "task/CCpuTask.h"

namespace strova {
namespace task {

CCpuTask::~CCpuTask() { delete m_function; }

void CCpuTask::run() {
  m_function->run();
  done();
}

}  // namespace task
}  // namespace strova
