// The user component's requests.
#include "online/web/OrbixUser.h"

#include <cstring>

#include "online/platform/ZQ_API.h"
#include "online/web/OrbixRequestText.h"

namespace {

// Builds the text of each user request and hands it to sendText together with its function number.
// Caller values are checked first, and a bad one ends in refuseRequest before anything is sent.
// Account changes go through sendAccount and identify the user by the name passed in, while most
// other requests carry the component's own m_UID. Queries about an optional other player share
// head and sendAboutPlayer; the rest write their fields directly. Optional fields are left out or
// sent empty, depending on the request.
const char* text(const char* value) { return value != nullptr ? value : ""; }

// Null counts as safe here, so a mandatory value needs its own null check beside this one.
bool allSafe(std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (!OrbixRequestText::IsSafeValue(v)) return false;
  return true;
}

bool allGiven(std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (v == nullptr) return false;
  return true;
}

}  // namespace

// The text pointers start as null so that the destructor can delete them whether or not a reply
// ever filled them. The value -1 marks a state, best score or icon kind that is not known yet; 0
// would be a valid icon kind.
OrbixUser::OrbixUser()
    : m_firstValue(nullptr), m_userName(nullptr), m_email(nullptr), m_emailFlag(0), m_country(nullptr),
      m_avatarKey(nullptr), m_avatarLastUpdate(nullptr), m_firstName(nullptr), m_lastName(nullptr), m_sex(0),
      m_birthday(nullptr), m_onlineTime(0), m_totalTrophy(0), m_otherUserName(nullptr), m_otherUserId(nullptr),
      m_state(-1), m_stateText(nullptr), m_stateValue(-1), m_reputation(0.0), m_badReputation(0),
      m_goodReputation(0), m_bestScore(-1), m_userData(nullptr), m_otherAvatarKey(nullptr),
      m_otherAvatarLastUpdate(nullptr), m_avatarData(nullptr), m_otherAvatarData(nullptr), m_iconKind(-1),
      m_trophyIcon0(nullptr), m_trophyIcon1(nullptr), m_gameIcon(nullptr), m_gameIconText(nullptr),
      m_gameIconNumber(0), m_conditionsD(nullptr), m_conditionsT(nullptr), m_chatWarning(nullptr),
      m_password(nullptr) {}

// The two clear methods and setPassword handle their own texts, and the loop deletes the remaining
// ones. A new char* member has to be released in one of these places.
OrbixUser::~OrbixUser() {
  clearUserInformation();
  clearUserState();
  setPassword(nullptr);
  for (char* t : {m_otherUserName, m_otherUserId, m_userData, m_otherAvatarKey, m_otherAvatarLastUpdate,
                  m_avatarData, m_otherAvatarData, m_trophyIcon0, m_trophyIcon1, m_gameIcon, m_gameIconText,
                  m_conditionsD, m_conditionsT, m_chatWarning})
    delete[] t;
}

void OrbixUser::setPassword(const char* password) {
  if (m_password != nullptr) {
    // Writing through a volatile pointer keeps the compiler from dropping the zero-fill as dead
    // stores ahead of delete[]. The loop tests each character before clearing it, so it runs up to
    // the original terminator.
    volatile char* p = m_password;
    for (size_t i = 0; m_password[i] != '\0'; ++i) p[i] = 0;
    delete[] m_password;
  }
  m_password = password != nullptr ? ZQ_API_STRNEW(password) : nullptr;
}

// Account requests carry the caller's user name in "u".
int OrbixUser::sendAccount(int function, const char* format, std::initializer_list<const char*> values, int number) {
  // Both checks are needed: allSafe lets null through, and a null must not reach a %s.
  if (!allGiven(values) || !allSafe(values)) return refuseRequest(function);
  // There is room for four values, the most a caller may pass.
  const char* v[4] = {"", "", "", ""};
  size_t i = 0;
  for (const char* value : values) v[i++] = value;
  OrbixRequestText request;
  request.add("f|%d|i|%d|", function, static_cast<int>(m_TQI));
  // The number of values selects the call, so a format must hold one %s for each value. Only the
  // three-value form passes number as well; a format without a closing %d, as in 51 and 54,
  // ignores it.
  switch (values.size()) {
    case 1: request.add(format, v[0]); break;
    case 2: request.add(format, v[0], v[1]); break;
    case 3: request.add(format, v[0], v[1], v[2], number); break;
    default: request.add(format, v[0], v[1], v[2], v[3]); break;
  }
  return sendText(function, request);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
// Any nonzero flag is sent as 1. For m_TQI 5, user "bob", password "pw", new name "rob" and flag 7
// the text is "f|14|i|5|u|bob|p|pw|nu|rob|o|1|".
int OrbixUser::sendChangeUserName(const char* user, const char* password, const char* newName, int flag) {
  return sendAccount(14, "u|%s|p|%s|nu|%s|o|%d|", {user, password, newName}, flag != 0 ? 1 : 0);
}

int OrbixUser::sendChangePassword(const char* user, const char* password, const char* newPassword,
                                  const char* repeated) {
  // The null tests come first because strcmp needs two real texts. Two different new passwords are
  // refused locally; equal ones are both sent, as "np" and "vp".
  if (newPassword == nullptr || repeated == nullptr || std::strcmp(newPassword, repeated) != 0) return refuseRequest(50);
  return sendAccount(50, "u|%s|p|%s|np|%s|vp|%s|", {user, password, newPassword, repeated}, 0);
}

int OrbixUser::sendChangeEmail(const char* user, const char* password, const char* newEmail) {
  return sendAccount(51, "u|%s|p|%s|ne|%s|", {user, password, newEmail}, 0);
}

int OrbixUser::sendRetrievalPassword(const char* user) { return sendAccount(52, "u|%s|", {user}, 0); }

// The user is mandatory and the name optional, which is why sendAccount, refusing every null, does
// not fit. Without a name, m_TQI 5, user "bob" and flag 1 give "f|53|i|5|u|bob|nf|1|". The flag
// goes out as given.
int OrbixUser::sendGetCountry(const char* user, const char* name, int flag) {
  if (user == nullptr || !allSafe({user, name})) return refuseRequest(53);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 53, static_cast<int>(m_TQI), user);
  if (name != nullptr) request.add("n|%s|", name);
  request.add("nf|%d|", flag);
  return sendText(53, request);
}

int OrbixUser::sendChangeCountry(const char* user, const char* password, const char* country) {
  return sendAccount(54, "u|%s|p|%s|nc|%s|", {user, password, country}, 0);
}
#pragma GCC diagnostic pop

// A null user means the component's own m_UID, or an empty field when that is null too.
int OrbixUser::sendGetUsedApp(const char* user) {
  if (!allSafe({user})) return refuseRequest(57);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 57, static_cast<int>(m_TQI), user != nullptr ? user : text(m_UID));
  return sendText(57, request);
}

// The piece starts with "|" to close the last field of the head. For a null player nothing is
// added and the head is sent as it stands.
bool OrbixUser::appendPlayer(OrbixRequestText& request, const char* player, bool byName) const {
  if (player != nullptr) request.add(byName ? "|un|%s|" : "|n|%s|", player);
  return true;
}

// A head that ends without "|", then the optional player part.
int OrbixUser::sendAboutPlayer(int function, const char* head, const char* player, bool byName, bool playerRequired) {
  // A null player passes allSafe, so a mandatory one is tested separately. Only the player is
  // checked here: a caller value already placed in the head must have been checked by the method
  // that built it.
  if ((playerRequired && player == nullptr) || !allSafe({player})) return refuseRequest(function);
  OrbixRequestText request;
  // The head is appended, not used as a format, because a "%" inside a stored key or user id would
  // be taken for a conversion.
  request.append(head);
  appendPlayer(request, player, byName);
  return sendText(function, request);
}

namespace {
// For function 64, tqi 5 and uid "9" this gives "f|64|i|5|u|9", with no closing bar, as
// appendPlayer expects. A null uid becomes an empty field, since adding a null pointer to a
// std::string is undefined.
std::string head(int function, unsigned int tqi, const char* uid) {
  return "f|" + std::to_string(function) + "|i|" + std::to_string(static_cast<int>(tqi)) + "|u|" + text(uid);
}
}  // namespace

// The player is mandatory here, so the whole text is one format and byName merely switches the key
// between "un" and "n".
int OrbixUser::sendGetUserUID(const char* player, bool byName) {
  if (player == nullptr || !allSafe({player})) return refuseRequest(58);
  OrbixRequestText request;
  request.add(byName ? "f|%d|i|%d|u|%s|un|%s|" : "f|%d|i|%d|u|%s|n|%s|", 58, static_cast<int>(m_TQI), text(m_UID), player);
  return sendText(58, request);
}

// Zero is allowed for both numbers. With m_TQI 5, m_UID "9", d 0, l 10 and player "ann" by name,
// the text is "f|63|i|5|u|9|d|0|l|10|un|ann|".
int OrbixUser::sendGetUserGameList(const char* player, int d, int l, bool byName) {
  if (d < 0 || l < 0) return refuseRequest(63);
  const std::string h = head(63, m_TQI, m_UID) + "|d|" + std::to_string(d) + "|l|" + std::to_string(l);
  return sendAboutPlayer(63, h.c_str(), player, byName, false);
}

// The temporary string from head lives until the full expression ends, so its c_str() stays valid
// throughout sendAboutPlayer.
int OrbixUser::sendGetUserState(const char* player, bool byName) {
  return sendAboutPlayer(64, head(64, m_TQI, m_UID).c_str(), player, byName, false);
}

// The key becomes part of the head, which sendAboutPlayer does not check, so it has to be tested
// for null and "|" before the head is built.
int OrbixUser::sendGetUserStoreData(const char* key, const char* player, bool byName) {
  if (key == nullptr || !allSafe({key})) return refuseRequest(65);
  return sendAboutPlayer(65, (head(65, m_TQI, m_UID) + "|k|" + key).c_str(), player, byName, false);
}

int OrbixUser::sendGetReputation(const char* player, bool byName) {
  return sendAboutPlayer(67, head(67, m_TQI, m_UID).c_str(), player, byName, false);
}

int OrbixUser::sendGetUserBestScore(const char* player, bool byName) {
  return sendAboutPlayer(69, head(69, m_TQI, m_UID).c_str(), player, byName, false);
}

int OrbixUser::sendGetUserInfo(const char* player, bool byName) {
  return sendAboutPlayer(81, head(81, m_TQI, m_UID).c_str(), player, byName, false);
}

// Only 1 and 5 are accepted as points; any other number is refused, as is a missing player.
int OrbixUser::sendPointUserReputation(const char* player, int points, bool byName) {
  if (player == nullptr || (points != 1 && points != 5) || !allSafe({player})) return refuseRequest(68);
  OrbixRequestText request;
  request.add(byName ? "f|%d|i|%d|u|%s|un|%s|r|%d|" : "f|%d|i|%d|u|%s|n|%s|r|%d|", 68, static_cast<int>(m_TQI),
              text(m_UID), player, points);
  return sendText(68, request);
}

// This text already ends with "|", so the player piece has no leading bar, unlike the one in
// appendPlayer.
int OrbixUser::sendGetUserAvatar(const char* player, bool byName) {
  if (!allSafe({player})) return refuseRequest(70);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 70, static_cast<int>(m_TQI), text(m_UID));
  if (player != nullptr) request.add(byName ? "un|%s|" : "n|%s|", player);
  return sendText(70, request);
}

// Only -1 leaves the "p" field out; 0 and other negative numbers are sent.
int OrbixUser::sendGetUserGameTrophyList(int number, const char* player, bool byName) {
  std::string h = head(87, m_TQI, m_UID);
  if (number != -1) h += "|p|" + std::to_string(number);
  return sendAboutPlayer(87, h.c_str(), player, byName, false);
}

// Null data is allowed and goes out as an empty "d" field, whereas the key is mandatory.
int OrbixUser::sendSetUserStoreData(const char* key, const char* data) {
  if (key == nullptr || !allSafe({key, data})) return refuseRequest(66);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|k|%s|d|%s|", 66, static_cast<int>(m_TQI), text(m_UID), key, text(data));
  return sendText(66, request, true);
}

int OrbixUser::sendDelUserStoreData(const char* key) {
  if (key == nullptr || !allSafe({key})) return refuseRequest(72);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|k|%s|", 72, static_cast<int>(m_TQI), text(m_UID), key);
  return sendText(72, request);
}

int OrbixUser::sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
                                  const char* lastName, int sex, const char* birthday) {
  if (!allSafe({email, country, firstName, lastName, birthday})) return refuseRequest(82);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s", 82, static_cast<int>(m_TQI), text(m_UID));
  // Records whether at least one field was added, since an update without any is refused.
  bool given = false;
  // Each piece has a 128-byte buffer: a value that does not fit is refused, never cut.
  auto piece = [&](const char* format, const char* value, int number, bool present) {
    if (!present) return true;
    // The limit includes the terminator: "|email|" takes 7 characters, so an e-mail of up to 120
    // fits.
    OrbixRequestText one(128);
    // Number fields pass a null value, which selects the int argument their %d needs.
    if (value != nullptr) one.add(format, value);
    else one.add(format, number);
    if (!one.ok()) return false;
    request.append(one.c_str());
    given = true;
    return true;
  };
  // The chain stops at the first piece that does not fit. Earlier pieces may already be in the
  // request by then, but the refusal below means none of them is sent. As -1 means absent, it
  // cannot itself be sent as a flag or sex.
  const bool fits = piece("|email|%s", email, 0, email != nullptr) &&
                    piece("|email_flag|%d", nullptr, emailFlag, emailFlag != -1) &&
                    piece("|country|%s", country, 0, country != nullptr) &&
                    piece("|firstname|%s", firstName, 0, firstName != nullptr) &&
                    piece("|lastname|%s", lastName, 0, lastName != nullptr) &&
                    piece("|sex|%d", nullptr, sex, sex != -1) && piece("|birthday|%s|", birthday, 0, birthday != nullptr);
  if (!fits || !given) return refuseRequest(82);
  return sendText(82, request);
}

// States other than 2 and 3 are refused before a request is built.
int OrbixUser::sendSetUserState(int state) {
  if (state != 2 && state != 3) return refuseRequest(97);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|a|%d|", 97, static_cast<int>(m_TQI), text(m_UID), state);
  return sendText(97, request);
}

int OrbixUser::sendUploadUserAvatar(const char* data) {
  if (data == nullptr || !allSafe({data})) return refuseRequest(71);
  // The buffer grows with the data instead of using the default size, and strlen relies on the
  // null check above. Of the extra 128 bytes, the fixed fields, the longest int and the terminator
  // take 26, which leaves 102 for m_UID.
  OrbixRequestText request(std::strlen(data) + 128);
  request.add("f|%d|i|%d|u|%s|d|%s|", 71, static_cast<int>(m_TQI), text(m_UID), data);
  return sendText(71, request, true);
}

// A null key is sent as an empty "d" field, while sendDelUserAvatar refuses it, so a deletion
// always names its key.
int OrbixUser::sendDownloadUserAvatar(const char* key) {
  if (!allSafe({key})) return refuseRequest(101);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|d|%s|", 101, static_cast<int>(m_TQI), text(m_UID), text(key));
  return sendText(101, request);
}

int OrbixUser::sendDelUserAvatar(const char* key) {
  if (key == nullptr || !allSafe({key})) return refuseRequest(102);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|d|%s|", 102, static_cast<int>(m_TQI), text(m_UID), key);
  return sendText(102, request);
}

int OrbixUser::sendGetUserAvatarList() {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 103, static_cast<int>(m_TQI), text(m_UID));
  return sendText(103, request);
}

int OrbixUser::sendAwardTrophy(const int* ids, int count) {
  if (ids == nullptr || count <= 0) return refuseRequest(85);
  // The ids are joined with commas, so {3, 7, 12} becomes "3,7,12". The list must fit 256 bytes
  // with its terminator; a longer one is refused whole, so a cut list is never sent. The caller's
  // array must hold at least count entries.
  OrbixRequestText list(256);
  for (int i = 0; i < count; ++i) list.add(i == 0 ? "%d" : ",%d", ids[i]);
  if (!list.ok()) return refuseRequest(85);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|t|%s|", 85, static_cast<int>(m_TQI), text(m_UID), list.c_str());
  return sendText(85, request);
}

int OrbixUser::sendGetGameTrophyList(int number) {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 86, static_cast<int>(m_TQI), text(m_UID));
  if (number != -1) request.add("p|%d|", number);
  return sendText(86, request);
}

int OrbixUser::sendGetTrophyIcon(int trophy, int iconKind) {
  if (iconKind < 0 || iconKind > 2) return 0;
  // The kind is stored before the request is sent, so getTrophyIconKind reports the newly
  // requested kind while the reply is still pending. An invalid kind returns earlier and leaves
  // the stored one untouched.
  m_iconKind = iconKind;
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|t|%d|rt|%d|", 84, static_cast<int>(m_TQI), text(m_UID), trophy, iconKind);
  return sendText(84, request);
}

// Number and name are independent: either, both or neither may be sent, with -1 and null meaning
// absent.
int OrbixUser::sendGetGameIcon(int number, const char* name) {
  if (!allSafe({name})) return refuseRequest(90);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 90, static_cast<int>(m_TQI), text(m_UID));
  if (number != -1) request.add("p|%d|", number);
  if (name != nullptr) request.add("pn|%s|", name);
  return sendText(90, request);
}

// A null language is sent as an empty "l" field, not left out.
int OrbixUser::sendGetGeneralConditions(const char* language) {
  if (!allSafe({language})) return refuseRequest(98);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|l|%s|", 98, static_cast<int>(m_TQI), text(m_UID), text(language));
  return sendText(98, request, true);
}

int OrbixUser::sendGetChatWarning() {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 99, static_cast<int>(m_TQI), text(m_UID));
  return sendText(99, request);
}

int OrbixUser::sendGetAdvRSS(int number) {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 88, static_cast<int>(m_TQI), text(m_UID));
  if (number != -1) request.add("p|%d|", number);
  return sendText(88, request, true);
}

int OrbixUser::sendGetAdvAttachment(int attachmentId) {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|a|%d|", 89, static_cast<int>(m_TQI), text(m_UID), attachmentId);
  return sendText(89, request);
}

// The user comes last and is optional; when it is null the "u" field is missing altogether, with
// no fallback to m_UID as in sendGetUsedApp.
int OrbixUser::sendGetPromoRss(const char* user, int y, int nid, const char* language) {
  if (!allSafe({user, language})) return refuseRequest(204);
  OrbixRequestText request;
  request.add("f|%d|i|%d|y|%d|nid|%d|l|%s|", 204, static_cast<int>(m_TQI), y, nid, text(language));
  if (user != nullptr) request.add("u|%s|", user);
  return sendText(204, request, true);
}

// As in request 204, a null user drops the "u" field, giving for example "f|205|i|5|a|12|" for
// m_TQI 5 and attachment 12.
int OrbixUser::sendGetPromoAttachment(const char* user, int attachmentId) {
  if (!allSafe({user})) return refuseRequest(205);
  OrbixRequestText request;
  request.add("f|%d|i|%d|a|%d|", 205, static_cast<int>(m_TQI), attachmentId);
  if (user != nullptr) request.add("u|%s|", user);
  return sendText(205, request);
}
