/*
 * Keeps the entered text as a private heap copy next to the plain visibility, editing and layout
 * fields. Every change of text goes through CopyText, which makes a new terminated block, and the
 * old block is then freed, so two keyboards never share one.
 */
#include "platform/input/Keyboard.h"

#include <cstring>

#include "platform/hub/Game.h"
#include "platform/hub/GameHeaderCamera.h"
#include "kestrbase/memory/CustomAlloc.h"

Keyboard::Keyboard()
    : m_text(nullptr), m_visible(false), m_editing(false), m_x(120), m_y(80), m_width(240), m_height(30),
      m_style(0) {}

Keyboard::Keyboard(const Keyboard& other)
    : m_text(other.m_text ? CopyText(other.m_text, static_cast<unsigned>(std::strlen(other.m_text))) : nullptr),
      m_visible(other.m_visible), m_editing(other.m_editing), m_x(other.m_x), m_y(other.m_y),
      m_width(other.m_width), m_height(other.m_height), m_style(other.m_style) {}

Keyboard& Keyboard::operator=(const Keyboard& other) {
  if (this == &other) return *this;
  // The copy is made while the old text still exists; the self-assignment test above only saves
  // work.
  char* text = other.m_text ? CopyText(other.m_text, static_cast<unsigned>(std::strlen(other.m_text))) : nullptr;
  CustomFree(m_text);
  m_text = text;
  m_visible = other.m_visible;
  m_editing = other.m_editing;
  m_x = other.m_x;
  m_y = other.m_y;
  m_width = other.m_width;
  m_height = other.m_height;
  m_style = other.m_style;
  return *this;
}

Keyboard::~Keyboard() { CustomFree(m_text); }

void Keyboard::ShowKeyboard() {
  // Text left from an earlier edit is kept, so the keyboard reopens with it.
  if (!m_text) m_text = CopyText("", 0);
  m_visible = true;
  m_editing = true;
}

// Editing stays set here; whoever ends the edit clears it.
void Keyboard::HideKeyboard() { m_visible = false; }

char* Keyboard::GetKeyboardText() { return m_text; }

void Keyboard::SetKeyboardText(const char* text) {
  // Copy before freeing: the text may be this keyboard's own.
  char* copy = nullptr;
  if (text) {
    unsigned keep = static_cast<unsigned>(GetMaxTextLength()) + 1;
    // strnlen stops at the bound, so a longer text is cut, not refused: with style 0, 20
    // characters become 16.
    copy = CopyText(text, static_cast<unsigned>(strnlen(text, keep)));
  }
  CustomFree(m_text);
  m_text = copy;
}

int Keyboard::GetMaxTextLength() { return m_style == 2 ? 255 : 15; }

int Keyboard::GetScreenWidth() { return Game::NATIVE_SCREEN_WIDTH; }

int Keyboard::GetScreenHeight() { return Game::NATIVE_SCREEN_HEIGHT; }

char* Keyboard::CopyText(const char* text, unsigned length) {
  // One byte more than the length holds the terminator. A failed allocation leaves the caller with
  // a null text.
  char* copy = static_cast<char*>(CustomAlloc(length + 1));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}
