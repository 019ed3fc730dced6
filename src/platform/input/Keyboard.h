// Text entry state: whether a keyboard is shown, whether a text field is being edited, the
// entered text and a default screen rectangle. The application owns one; the menus show
// it and the platform's soft keyboard delivers the finished text:
//
//   ShowKeyboard();                  // visible and editing, an empty text when none
//   SetKeyboardText(text);           // own copy, at most GetMaxTextLength() + 1 chars
//   HideKeyboard(); editing = false; // the menu then takes GetKeyboardText()
#pragma once

class Keyboard {
 public:
  Keyboard();
  Keyboard(const Keyboard& other);
  Keyboard& operator=(const Keyboard& other);
  ~Keyboard();

  void ShowKeyboard();
  void HideKeyboard();
  char* GetKeyboardText();
  void SetKeyboardText(const char* text);
  int GetMaxTextLength();
  int GetScreenWidth();
  int GetScreenHeight();

  char* m_text;     // owned, null when none
  bool m_visible;
  bool m_editing;
  int m_x, m_y, m_width, m_height;
  int m_style;      // 2 selects long text

 private:
  static char* CopyText(const char* text, unsigned length);
};
