// What the application's frame, its start and end, and its pause and resume handling do to
// network play: the network root drives the multiplayer stack (packets in before the
// frame, out after it), and the game's network play updates, ends its connection when the
// terminate flag asks for it, and says which matching provider runs.
//
//   AppNetworkOf().IsOnlineGame();     // the application's call sites
//   SetAppNetwork(&recorder);          // tests: see the frame's order
//   SetAppNetwork(nullptr);            // back to the real stack
//
// The default is the real stack (GetOnline and NetworkManager). Render thread only.
#pragma once

class AppNetwork {
 public:
  virtual ~AppNetwork() {}
  // The network root's online-game flag.
  virtual bool IsOnlineGame();
  virtual void Initialize();
  // Leaves no network root behind: the next use makes a new one.
  virtual void Destroy();
  virtual void ReceivePackets();
  virtual void SendPackets();
  // Network play's frame, after the network root's own.
  virtual void UpdateNetworkPlay(int dtMs);
  virtual void TerminateConnection();
  virtual bool GetTerminateFlag();
  virtual void SetTerminateFlag(bool flag);
  // The chosen matching provider (2 = Bluetooth).
  virtual int MatchingProvider();
};

AppNetwork& AppNetworkOf();
// Null puts the real stack back.
void SetAppNetwork(AppNetwork* network);
