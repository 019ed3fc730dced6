// The unlock-state interface of the state-only catalogues (tuning kits, decals,
// sponsors): a count and an owned array of 32-bit states, one per item, read as their
// low 16 bits. Each catalogue fills the array in IUL_Init; the defaults below serve the
// rest.
//
//   catalogue.IUL_Init();                // the catalogue's own count, every state 0
//   catalogue.IUL_SetState(2, 5);        // item 2 chosen
//   int state = catalogue.IUL_GetState(2);
//
// An index outside the array reads as 0 (locked) and is not stored.
#pragma once

class IUnlockable {
 public:
  IUnlockable() = default;
  IUnlockable(const IUnlockable&) = delete;
  IUnlockable& operator=(const IUnlockable&) = delete;
  virtual ~IUnlockable();

  virtual void IUL_Init() = 0;
  virtual int IUL_GetCount();
  // The state cut to a signed 16-bit value.
  virtual int IUL_GetState(int index);
  virtual void IUL_SetState(int index, int state);

 protected:
  // The catalogue's array (new[], owned: freed by the destructor) and its length.
  int* m_states = nullptr;
  int m_count = 0;
};
