/*
 * Keeps graphics handlers out of the affinity mask that new CPU tasks copy: the base constructor
 * adds the id there, this one removes it again.
 */
#include "task/CCpuGraphicsTaskHandler.h"

#include "task/CCpuGraphicsTask.h"

namespace strova {
namespace task {

std::atomic<unsigned> CCpuGraphicsTaskHandler::HandlersMask(0);

CCpuGraphicsTaskHandler::CCpuGraphicsTaskHandler() : CCpuTaskHandler(CCpuGraphicsTask::TaskType) {
  CCpuTaskHandler::HandlersMask.fetch_and(~getId());
  HandlersMask.fetch_or(getId());
}

CCpuGraphicsTaskHandler::~CCpuGraphicsTaskHandler() { HandlersMask.fetch_and(~getId()); }

}  // namespace task
}  // namespace strova
