// The user component's reply parsers.
#include <cstring>
#include <vector>

#include "online/platform/ZQ_API.h"
#include "online/web/OrbixReplyFields.h"
#include "online/web/OrbixUser.h"
#include "online/xml/XmlNode.h"

namespace {

// Replaces slot with a copy of value cut to size - 1 characters (null value: none).
void replaceText(char*& slot, const std::string* value, size_t size = 0) {
  delete[] slot;
  slot = nullptr;
  if (value == nullptr) return;
  const std::string cut = size > 0 ? value->substr(0, size - 1) : *value;
  slot = ZQ_API_STRNEW(cut.c_str());
}

void setText(char*& slot, const std::string& value, size_t size = 0) { replaceText(slot, &value, size); }
void dropText(char*& slot) { replaceText(slot, nullptr); }

// A new text of what ZQ_API_PARSE_DATA_NEW copies: the field up to the next non-empty one.
void setParsedNew(char*& slot, const std::string& rest, int index) {
  delete[] slot;
  slot = nullptr;
  ZQ_API_PARSE_DATA_NEW(rest.c_str(), &slot, index, '|');
}

}  // namespace

size_t OrbixUser::readOtherUserPrefix(const OrbixReplyFields& fields) {
  if (fields.text(0, kField) != "n") return 0;
  setText(m_otherUserName, fields.text(1, kName));
  return 2;
}

void OrbixUser::OnUpdateSuccess(int functionId) {
  const std::string rest = restText();
  switch (functionId) {
    case 63: case 64: case 65: case 67: case 69: case 70: case 81:
      dropText(m_otherUserName);
      break;
    default:
      break;
  }
  const OrbixReplyFields fields(rest, '|');
  switch (functionId) {
    case 53:
      if (!rest.empty()) setText(m_country, fields.text(1, kText));
      break;
    case 58:
      if (!rest.empty()) setText(m_otherUserId, rest);
      break;
    case 63: parseGameList(rest); break;
    case 64: parseState(rest); break;
    case 65:
      dropText(m_userData);
      if (!rest.empty()) setText(m_userData, fields.text(readOtherUserPrefix(fields), rest.size() + 1));
      break;
    case 67:
      if (!rest.empty()) {
        const OrbixReplyFields parts(fields.text(readOtherUserPrefix(fields), kField), ',');
        m_reputation = parts.number(0);
        m_badReputation = parts.integer(1);
        m_goodReputation = parts.integer(2);
      }
      break;
    case 69:
      if (!rest.empty()) m_bestScore = fields.integer(readOtherUserPrefix(fields), kField);
      break;
    case 70: parseAvatar(rest); break;
    case 81: parseProfile(rest); break;
    case 84: parseTrophyIcon(rest); break;
    case 88: parseFeed(rest, m_advFeed); break;
    case 204: parseFeed(rest, m_promoFeed); break;
    case 89: m_advFeed.attachment = rest; break;
    case 205: m_promoFeed.attachment = rest; break;
    case 90: parseGameIcon(rest); break;
    case 98: parseGeneralConditions(); break;
    case 99:
      dropText(m_chatWarning);
      if (!rest.empty()) setText(m_chatWarning, rest);
      break;
    case 101: parseAvatarData(rest); break;
    case 103: parseAvatarList(rest); break;
    default: break;
  }
  OrbixWebComponent::OnUpdateSuccess(functionId);
}

void OrbixUser::parseGameList(const std::string& rest) {
  clearUserGameList();
  if (rest.empty()) return;
  const OrbixReplyFields fields(rest, '|');
  const size_t first = readOtherUserPrefix(fields);
  const size_t count = first == 0 ? fields.separators() + 1 : fields.separators();
  for (size_t i = 0; i < count; ++i) {
    const OrbixReplyFields entry(fields.text(first + i, 3 * kText), '^');
    m_games.push_back(Game{entry.text(0, kText), entry.text(1, kText), entry.integer(2, kShort)});
  }
}

void OrbixUser::parseState(const std::string& rest) {
  clearUserState();
  if (rest.empty()) return;
  const OrbixReplyFields fields(rest, '|');
  const std::string first = fields.text(0, kField);
  size_t group = 0;
  if (first == "t") {
    m_state = fields.integer(1, kField);
    group = 2;
  } else if (first == "n" || first == "un") {
    setText(m_otherUserName, fields.text(1, kName));
    group = 3;
    if (fields.text(2, kField) == "t") {
      m_state = fields.integer(3, kField);
      group = 4;
    }
  } else {
    return;
  }
  // The group: one skipped field, the state text, "a", the state value.
  setText(m_stateText, fields.text(group + 1, kName));
  if (fields.text(group + 2, kField) != "a") return;
  m_stateValue = fields.integer(group + 3, kField);
}

void OrbixUser::parseAvatar(const std::string& rest) {
  if (rest.empty()) return;
  const OrbixReplyFields fields(rest, '|');
  const size_t first = readOtherUserPrefix(fields);
  char*& key = first == 0 ? m_avatarKey : m_otherAvatarKey;
  char*& lastUpdate = first == 0 ? m_avatarLastUpdate : m_otherAvatarLastUpdate;
  size_t marker = first;
  if (fields.text(first, kField) == "d") {
    setText(key, fields.text(first + 1, kAvatarText));
    marker = first + 2;
  }
  if (fields.text(marker, kField) == "t") setText(lastUpdate, fields.text(marker + 1, kAvatarText));
}

void OrbixUser::parseProfile(const std::string& rest) {
  clearUserInformation();
  if (rest.empty()) return;
  const OrbixReplyFields fields(rest, '|');
  const size_t first = readOtherUserPrefix(fields) + 1;
  // The values stand at the odd fields; the even ones are their keys.
  auto value = [&](size_t n, size_t size) { return fields.text(first + 2 * n, size < static_cast<size_t>(kField) ? size : static_cast<size_t>(kField)); };
  auto number = [&](size_t n) { return ZQ_API_ATOI(value(n, kField).c_str()); };
  setText(m_firstValue, value(0, kName));
  setText(m_userName, value(1, kName));
  setText(m_email, value(2, kText));
  m_emailFlag = number(3) != 0 ? 1 : 0;
  setText(m_country, value(4, kText));
  setText(m_avatarKey, value(5, kText));
  setText(m_avatarLastUpdate, value(6, kText));
  m_reputation = number(7);
  setText(m_firstName, value(8, kText));
  setText(m_lastName, value(9, kText));
  m_sex = number(10) != 0 ? 1 : 0;
  setText(m_birthday, value(11, kText));
  m_onlineTime = number(12);
  m_totalTrophy = number(13);
}

void OrbixUser::parseTrophyIcon(const std::string& rest) {
  if (rest.empty()) return;
  if (m_iconKind == 0) {
    setText(m_trophyIcon0, rest);
  } else if (m_iconKind == 1) {
    setText(m_trophyIcon1, rest);
  } else if (m_iconKind == 2) {
    setParsedNew(m_trophyIcon1, rest, 1);
    setParsedNew(m_trophyIcon0, rest, 3);
  }
}

void OrbixUser::parseGameIcon(const std::string& rest) {
  dropText(m_gameIcon);
  if (rest.empty()) return;
  setParsedNew(m_gameIcon, rest, 1);
  char shortText[kShort];
  ZQ_API_PARSE_DATA(rest.c_str(), shortText, sizeof(shortText), 3, '|');
  setText(m_gameIconText, shortText);
  m_gameIconNumber = OrbixReplyFields(rest, '|').integer(5, kField);
}

void OrbixUser::parseGeneralConditions() {
  std::vector<char> field(static_cast<size_t>(restLength() > 0 ? restLength() : 0) + 1);
  if (IsNextResponseStringToken("d")) setText(m_conditionsD, GetNextResponseToken(field.data(), field.size()));
  if (IsNextResponseStringToken("t")) setText(m_conditionsT, GetNextResponseToken(field.data(), field.size()));
}

void OrbixUser::parseAvatarData(const std::string& rest) {
  dropText(m_avatarData);
  dropText(m_otherAvatarData);
  if (rest.empty()) return;
  const OrbixReplyFields fields(rest, '|');
  if (fields.text(0, kField) != "n") {
    setText(m_avatarData, fields.text(0, rest.size() + 1));
  } else {
    setText(m_otherUserName, fields.text(1, kName));
    setText(m_otherAvatarData, fields.text(2, rest.size() + 1));
  }
}

void OrbixUser::parseAvatarList(const std::string& rest) {
  clearAvatarList();
  if (rest.empty()) return;
  const OrbixReplyFields fields(rest, '|');
  for (size_t i = 0; i <= fields.separators(); ++i) {
    const OrbixReplyFields entry(fields.text(i, 3 * kAvatarText), '^');
    m_avatars.push_back(Avatar{entry.text(0, kAvatarText), entry.text(1, kAvatarText), entry.integer(2, kAvatarText)});
  }
}

void OrbixUser::parseFeed(const std::string& rest, rss& feed) {
  // A partly parsed document is used as far as it goes.
  slim::XmlDocument document;
  document.loadFromMemory(rest.data(), rest.size());
  if (const slim::XmlNode* node = document.findChild("rss")) feed.read(node);
}

void OrbixUser::clearUserInformation() {
  for (char** t : {&m_firstValue, &m_userName, &m_email, &m_country, &m_avatarKey, &m_avatarLastUpdate,
                   &m_firstName, &m_lastName, &m_birthday})
    dropText(*t);
  m_emailFlag = m_sex = m_onlineTime = m_totalTrophy = 0;
  m_reputation = 0.0;
}

void OrbixUser::clearUserState() {
  dropText(m_stateText);
  m_state = m_stateValue = -1;
}

const char* OrbixUser::getUserGamePID(int index) const {
  return index >= 0 && index < getNumberUserGameList() ? m_games[static_cast<size_t>(index)].pid.c_str() : nullptr;
}
const char* OrbixUser::getUserGameName(int index) const {
  return index >= 0 && index < getNumberUserGameList() ? m_games[static_cast<size_t>(index)].name.c_str() : nullptr;
}
int OrbixUser::getUserGameTrophy(int index) const {
  return index >= 0 && index < getNumberUserGameList() ? m_games[static_cast<size_t>(index)].trophy : -1;
}
const char* OrbixUser::getAvatarKey(int index) const {
  return index >= 0 && index < getNumberAvatarList() ? m_avatars[static_cast<size_t>(index)].key.c_str() : nullptr;
}
const char* OrbixUser::getAvatarLastUpdate(int index) const {
  return index >= 0 && index < getNumberAvatarList() ? m_avatars[static_cast<size_t>(index)].lastUpdate.c_str()
                                                     : nullptr;
}
int OrbixUser::getAvatarStatus(int index) const {
  return index >= 0 && index < getNumberAvatarList() ? m_avatars[static_cast<size_t>(index)].status : -1;
}
