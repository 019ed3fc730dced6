/*
 * Exercises the text entry object: its start values, the show and hide cycle, the length limit and
 * copying. The text is a string the object owns, null until the keyboard is first shown or a text
 * is set. Copies must therefore hold text of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/hub/Game.h"
#include "platform/input/Keyboard.h"

TEST(Keyboard, StartValuesAndEntryCycle) {
  Keyboard k;
  EXPECT_EQ(nullptr, k.GetKeyboardText());
  EXPECT_FALSE(k.m_visible);
  EXPECT_FALSE(k.m_editing);
  EXPECT_EQ(120, k.m_x);
  EXPECT_EQ(80, k.m_y);
  EXPECT_EQ(240, k.m_width);
  EXPECT_EQ(30, k.m_height);
  k.ShowKeyboard();
  ASSERT_NE(nullptr, k.GetKeyboardText());
  EXPECT_STREQ("", k.GetKeyboardText());
  EXPECT_TRUE(k.m_visible && k.m_editing);
  k.SetKeyboardText("abc");
  k.ShowKeyboard();  // keeps the existing text
  EXPECT_STREQ("abc", k.GetKeyboardText());
  k.HideKeyboard();
  EXPECT_FALSE(k.m_visible);
  // Hiding clears only the visible flag; editing goes on.
  EXPECT_TRUE(k.m_editing);
  k.SetKeyboardText(nullptr);
  EXPECT_EQ(nullptr, k.GetKeyboardText());
  EXPECT_EQ(Game::NATIVE_SCREEN_WIDTH, k.GetScreenWidth());
  EXPECT_EQ(Game::NATIVE_SCREEN_HEIGHT, k.GetScreenHeight());
}

TEST(Keyboard, TextIsCutAfterTheMaximumPlusOne) {
  Keyboard k;
  EXPECT_EQ(15, k.GetMaxTextLength());
  k.SetKeyboardText("abcdefghijklmnopqrst");
  // The limit of 15 lets 16 characters through, a to p; with style 2 it is 256 for a limit of 255.
  EXPECT_STREQ("abcdefghijklmnop", k.GetKeyboardText());
  k.m_style = 2;
  EXPECT_EQ(255, k.GetMaxTextLength());
  // The argument points into the object's own buffer, so the text must be copied before that
  // buffer is released.
  k.SetKeyboardText(k.GetKeyboardText());  // its own text
  EXPECT_STREQ("abcdefghijklmnop", k.GetKeyboardText());
  std::string longText(300, 'x');
  k.SetKeyboardText(longText.c_str());
  EXPECT_EQ(256u, std::string(k.GetKeyboardText()).size());
}

TEST(Keyboard, CopiesOwnTheirText) {
  Keyboard* source = new Keyboard();
  source->SetKeyboardText("player");
  source->m_style = 2;
  Keyboard copy(*source);
  Keyboard assigned;
  assigned.SetKeyboardText("old");
  assigned = *source;
  assigned = assigned;
  // Deleting the source before the comparisons would expose a copy that shared its buffer.
  delete source;
  EXPECT_STREQ("player", copy.GetKeyboardText());
  EXPECT_STREQ("player", assigned.GetKeyboardText());
  EXPECT_EQ(2, assigned.m_style);
  Keyboard empty;
  assigned = empty;
  EXPECT_EQ(nullptr, assigned.GetKeyboardText());
}
