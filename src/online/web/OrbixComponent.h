// The base of every online component: its observer, the game identifier and the signed-in
// user's identifier.
#pragma once

class OrbixObserver;

class OrbixComponent {
 public:
  OrbixComponent();
  virtual ~OrbixComponent();
  virtual void Update() = 0;

  void RegisterObserver(OrbixObserver* observer) { m_observer = observer; }
  OrbixObserver* GetObserver() const { return m_observer; }
  void SetTQI(unsigned int id) { m_TQI = id; }
  unsigned int GetTQI() const { return m_TQI; }
  // Stores a copy (null clears it).
  void SetUID(const char* text);
  const char* GetUID() const { return m_UID; }

  OrbixComponent(const OrbixComponent&) = delete;
  OrbixComponent& operator=(const OrbixComponent&) = delete;

 protected:
  OrbixObserver* m_observer;
  unsigned int m_TQI;
  char* m_UID;
};
