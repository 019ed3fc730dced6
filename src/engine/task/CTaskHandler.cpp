/*
 * Gives each handler the lowest free id bit of a shared mask and takes it back on destruction. The
 * mutex is needed because workers delete their handlers on their own threads.
 */
#include "task/CTaskHandler.h"

#include <mutex>

#include "task/claimBit.h"

namespace strova {
namespace task {

thread::CMutex CTaskHandler::UsedIDMutex;
unsigned CTaskHandler::UsedID = 0;
int CTaskHandler::TaskHandlesCount = 0;

CTaskHandler::CTaskHandler(unsigned taskType) : m_id(0xffffffffu), m_taskType(taskType) { m_id = init(); }

CTaskHandler::~CTaskHandler() { unInit(); }

unsigned CTaskHandler::init() {
  std::lock_guard<thread::CMutex> hold(UsedIDMutex);
  ++TaskHandlesCount;
  return claimLowestFreeBit(UsedID);
}

void CTaskHandler::unInit() {
  std::lock_guard<thread::CMutex> hold(UsedIDMutex);
  --TaskHandlesCount;
  // A handler that found all bits taken has id 0, which clears nothing here.
  UsedID &= ~m_id;
}

unsigned CTaskHandler::getUsedIDs() {
  std::lock_guard<thread::CMutex> hold(UsedIDMutex);
  return UsedID;
}

int CTaskHandler::getTaskHandlesCount() {
  std::lock_guard<thread::CMutex> hold(UsedIDMutex);
  return TaskHandlesCount;
}

}  // namespace task
}  // namespace strova
