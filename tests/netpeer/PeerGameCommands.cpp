/*
 * Runs the game-layer commands of a test peer: RunGameCommand matches the command word, reads the
 * arguments from the rest of the line and mostly leaves the work to one helper. The helpers act on
 * process-wide objects for matching, messaging, packets and emulation, so what one command sets up
 * stays in force for later ones. "packets" belongs before the commands that send or receive,
 * because it initialises the packet manager and messaging. Answers are printed to standard output.
 */
#include "PeerGameCommands.h"

#include "net/game/CSyncPointManager.h"
#include "net/game/GameMessages.h"
#include "net/message/CMessaging.h"
#include "net/packet/CNetworkEmulation.h"
#include "net/packet/CPacketManager.h"
#include "support/net/FakeMatching.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A message type of this program only (after the sixteen): unreliable, to everyone.
class MsgPeerUnreliable : public CMessage {
 public:
  explicit MsgPeerUnreliable(bool assignSerial) : CMessage("MsgPeerUnreliable", assignSerial) {}
  static CMessage* Create(bool assignSerial) { return new MsgPeerUnreliable(assignSerial); }
  void* GetDataPtr() override { return &m_data; }
  void SetProperties() override {
    // This name is the key for registration and for CreateMessage in SendUnreliable, so the
    // spellings must agree.
    m_typeName = "MsgPeerUnreliable";
    m_routing = ROUTING_DESTINATIONS;
    m_reliable = false;
    m_loopback = false;
  }
  // Size and pointer must describe the same object, because Receive reads the payload through the
  // two together.
  uint32_t GetDataSize() override { return sizeof m_data; }
  tMsgTotalTimeData m_data;
};

CMatching* Matching() { return CMatching::Get(); }

void StartPackets() {
  CMessage::RegisterMessageType("MsgPeerUnreliable", &MsgPeerUnreliable::Create);
  CPacketManager::Initialize();
  CMessaging::Initialize();
  GetSyncPointMgr()->RegisterDataStream(CPacketManager::PACKET_SLOT_SYNC_POINTS);
}

// Arguments missing from the line stay 0. The random sequence is restarted and the emulation's
// memories are reset before it is switched on, so a run can be repeated from its seed.
void Emulate(std::istringstream& in) {
  int normal = 0, peak = 0;
  long seed = 0;
  in >> normal >> peak >> seed;
  srand48(seed);
  CNetworkEmulation::ResetMemories();
  GetNetEmul()->SetNetConditionPreset(CNetworkEmulation::SET_NORMAL, normal);
  GetNetEmul()->SetNetConditionPreset(CNetworkEmulation::SET_PEAK, peak);
  CNetworkEmulation::SetApplied(true);
}

void EmulateSet(std::istringstream& in) {
  float loss = 0, duplication = 0, reordering = 0;
  long seed = 0;
  in >> loss >> duplication >> reordering >> seed;
  srand48(seed);
  CNetworkEmulation::ResetMemories();
  CNetworkEmulation* emulation = GetNetEmul();
  // Clearing has to come before the setters, as it removes earlier settings from the sets; only
  // the normal set is then filled.
  emulation->Clear();
  emulation->SetPacketLoss(CNetworkEmulation::SET_NORMAL, loss, 0.0f);
  emulation->SetPacketDuplication(CNetworkEmulation::SET_NORMAL, duplication);
  emulation->SetPacketReordering(CNetworkEmulation::SET_NORMAL, reordering, 0.0f, 150, 50);
  CNetworkEmulation::SetApplied(true);
}

void SetRoom(std::istringstream& in) {
  std::vector<int> members;
  int member = 0;
  while (in >> member) members.push_back(member);
  FakeMatching* fake = dynamic_cast<FakeMatching*>(Matching());
  // The peer's own id and the server's id are passed back as they were, so only the member list
  // changes. With another kind of matching the command does nothing.
  if (fake != nullptr) fake->SetRoom(fake->GetMemberId(), fake->GetServerMemberId(), members);
}

void SendTotalTimes(int count) {
  for (int i = 0; i < count; ++i) {
    MsgTotalTime* message = static_cast<MsgTotalTime*>(CMessage::CreateMessage("MsgTotalTime", true));
    if (message == nullptr) return;
    // The running number lets the receiving side spot a lost, repeated or reordered message.
    message->Set(Matching()->GetMemberId(), i);
    CMessaging::Get()->SendMsg(message);
  }
}

void SendUnreliable() {
  MsgPeerUnreliable* message = static_cast<MsgPeerUnreliable*>(CMessage::CreateMessage("MsgPeerUnreliable", true));
  if (message == nullptr) return;
  message->m_data.finisher = Matching()->GetMemberId();
  message->m_data.totalTimeMs = 0;
  CMessaging::Get()->SendMsg(message);
}

// Creates any registered type by name. Only MsgSetLap and MsgCarControl get their contents filled
// in here; another type would go out as its constructor left it.
void SendNamed(const char* name) {
  CMessage* message = CMessage::CreateMessage(name, true);
  if (message == nullptr) return;
  if (MsgSetLap* lap = dynamic_cast<MsgSetLap*>(message)) lap->Set(0, 1);
  if (MsgCarControl* control = dynamic_cast<MsgCarControl*>(message)) control->m_data.memberId = Matching()->GetMemberId();
  CMessaging::Get()->SendMsg(message);
}

void Receive(const std::string& type) {
  while (CMessage* message = CMessaging::Get()->GetMessageFromQueue(type.c_str())) {
    const uint8_t* payload = static_cast<const uint8_t*>(message->GetDataPtr());
    int32_t words[2] = {0, 0};
    // Reads only words the payload fully covers: 8 bytes or more fill both, 4 to 7 fill the first,
    // and the rest print as 0.
    for (int w = 0; w < 2 && message->GetDataSize() >= 4u * (w + 1); ++w) {
      // Joins the bytes with the lowest first, whatever the host's order or alignment: 01 02 00 00
      // gives 1 + 512 = 513. The top byte is widened to unsigned before its shift so that it
      // cannot overflow a signed int.
      words[w] = static_cast<int32_t>(payload[4 * w] | payload[4 * w + 1] << 8 | payload[4 * w + 2] << 16 |
                                      uint32_t(payload[4 * w + 3]) << 24);
    }
    std::printf("msg %d %d %d %d\n", message->GetSender(), message->GetSerial(), words[0], words[1]);
    // The queue hands out unhandled messages, so this mark is what lets the loop reach the next
    // one and end.
    message->SetHandled(true);
  }
}

}  // namespace

bool RunGameCommand(const std::string& command, std::istringstream& in) {
  if (command == "packets") {
    StartPackets();
  } else if (command == "serials") {
    CMessaging* messaging = CMessaging::Get();
    std::printf("serials %llu %zu\n", static_cast<unsigned long long>(messaging->GetSerialWindowWork()),
                messaging->GetMissingCount());
  } else if (command == "emul") {
    Emulate(in);
  } else if (command == "emulset") {
    EmulateSet(in);
  } else if (command == "room") {
    SetRoom(in);
  } else if (command == "msgs") {
    int count = 0;
    in >> count;
    SendTotalTimes(count);
  } else if (command == "unreliable") {
    SendUnreliable();
  } else if (command == "lap") {
    SendNamed("MsgSetLap");
  } else if (command == "control") {
    SendNamed("MsgCarControl");
  } else if (command == "recv") {
    std::string type;
    in >> type;
    Receive(type);
  } else if (command == "syncpoint") {
    int id = 0;
    // Read in hexadecimal, so "ff" means 255.
    unsigned long mask = 0;
    in >> id >> std::hex >> mask;
    std::printf("pass %d\n", GetSyncPointMgr()->TestSyncPoint(id, static_cast<uint32_t>(mask)) ? 1 : 0);
  } else if (command == "sq") {
    CMessaging::Get()->PrintSendQueue();
  } else if (command == "ids") {
    std::printf("ids");
    // Ids are listed from entry 1 up to and including GAME_MESSAGE_COUNT; entry 0 is left out.
    for (int step = 1; step <= net::GAME_MESSAGE_COUNT; ++step) std::printf(" %d", messageCreationMap[step]);
    std::printf("\n");
  } else {
    // Tells the caller that the word is not one of these commands and nothing was run.
    return false;
  }
  return true;
}
