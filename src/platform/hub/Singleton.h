// The base of the game's managers: one instance per manager type, made on first use and
// deleted only on request.
//
//   StateStack* s = Singleton<StateStack>::ManageInstance(false);  // creates when missing
//   Singleton<StateStack>::ManageInstance(true);                   // deletes, answers null
//
// The block comes from CustomAlloc and goes back through CustomFree by way of the
// virtual destructor. Not guarded: render thread only.
#pragma once

#include <cstddef>
#include <new>

#include "kestrbase/memory/CustomAlloc.h"

template <class T>
class Singleton {
 public:
  virtual ~Singleton() {}

  static T* ManageInstance(bool destroy) {
    T*& instance = Slot();
    if (destroy) {
      if (instance) {
        T* doomed = instance;
        instance = nullptr;
        delete doomed;
      }
      return nullptr;
    }
    if (!instance) instance = new T();
    return instance;
  }

  // The instance without creating it (null when none).
  static T* PeekInstance() { return Slot(); }

  static void* operator new(size_t size) noexcept { return CustomAlloc(static_cast<unsigned>(size)); }
  static void operator delete(void* block) noexcept { CustomFree(block); }

 private:
  static T*& Slot() {
    static T* m_sInstance = nullptr;
    return m_sInstance;
  }
};
