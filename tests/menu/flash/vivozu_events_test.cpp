// Touches and pad keys through the controllers: the whole sequence of listener events and
// movie handlers for each scenario, compared with the sequence the rules give.
#include "vivozu_fixture.h"

namespace vivozutest {
namespace {

using Seq = std::vector<std::string>;

// The author's buttons report their click from onRelease alone; a clicked handler of its
// own shows the clicked event reaching the movie as well.
void AnswerClicked(kestrtest::MenuMovieWriter& w, const std::string& path) {
  w.frameScript(path, 1, "this.on_clicked = function () { setGameData('clicked', {buttonClick: this._name}); };");
}

// Buttons of the menu movie author in a column (btnA at y 10, btnB 60, btnC 110), each
// 100 x 40 pixels, each answering the clicked event too; extra buttons come from the caller.
kestrtest::MenuMovieWriter ColumnMovie() {
  kestrtest::MenuMovieWriter w(480, 320, 30);
  w.button("menu.btnA", 10, 10, 100, 40);
  w.button("menu.btnB", 10, 60, 100, 40);
  w.button("menu.btnC", 10, 110, 100, 40);
  for (const char* path : {"menu.btnA", "menu.btnB", "menu.btnC"}) AnswerClicked(w, path);
  w.frameScript("menu.btnB", 1, "this.on_focus_in = function () { setGameData('focusIn', {buttonClick: this._name}); };");
  return w;
}

// A button clip with the two click handlers and only the given labels (each one frame with
// stop(), "clicked" three frames).
void PlainButton(kestrtest::MenuMovieWriter& w, const std::string& path, int y, bool clickedLabel) {
  w.clip(path, 10, y, 100, 40, 0x2060C0);
  if (clickedLabel) {
    w.frameLabel(path, 2, "clicked");
    w.frameScript(path, 4, "stop();");
  }
  const std::string handler = "function () { setGameData('buttonClick', {buttonClick: this._name}); }";
  w.frameScript(path, 1, "stop(); this.onRelease = " + handler + "; this.on_clicked = " + handler + ";");
}

class VivozuEvents : public VivozuFixture {
 protected:
  void start(kestrtest::MenuMovieWriter& w, int behaviour) {
    ASSERT_TRUE(load(w));
    m_movie->SetInputBehavior(behaviour);
    frames(1);
    seen().clear();
  }
  // A tap: press, then release at the same spot.
  void press(float x, float y, int controller = 0) { touch(x, y, 1, controller); }
  void release(float x, float y, int controller = 0) { touch(x, y, 0, controller); }
  Seq take() {
    Seq out = seen();
    seen().clear();
    return out;
  }
  std::string focusName(int controller = 0) {
    swfcore::character* focus = m_movie->GetCurrentCharacter(controller);
    return focus ? focus->get_name().c_str() : "none";
  }
};

TEST_F(VivozuEvents, AFirstTapWithoutAnimations) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 64);
  press(60, 80);
  EXPECT_EQ(take(), (Seq{"focus_out:btnA", "focus_out:btnB", "focus_out:btnC", "roll_over:btnB", "drag_over:btnB",
                         "press:btnB"}));
  // The press in btnB's own coordinates (it sits at 10, 60), twips, with the cursor state.
  const VivozuVE::Event& pressed = m_listener.events.back();
  EXPECT_FLOAT_EQ(pressed.x, 1000.0f);
  EXPECT_FLOAT_EQ(pressed.y, 400.0f);
  EXPECT_EQ(pressed.state, 1);
  EXPECT_EQ(m_listener.events.front().x, 0.0f);  // focus events carry no position
  release(60, 80);
  EXPECT_EQ(take(), (Seq{"release:btnB", "movie:buttonClick:btnB", "clicked:btnB", "movie:clicked:btnB"}));
  frames(5);  // bit 64: no pending click
  EXPECT_EQ(take(), Seq{});
}

TEST_F(VivozuEvents, ATapThatPlaysReleasedClicksOnceTheAnimationStops) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 128);
  press(60, 80);
  EXPECT_EQ(take(), (Seq{"focus_in:btnB", "movie:focusIn:btnB", "focus_out:btnA", "focus_out:btnB", "focus_out:btnC",
                         "roll_over:btnB", "drag_over:btnB", "press:btnB"}));
  swfcore::sprite_instance* b = clip("menu.btnB");
  EXPECT_EQ(frameOf("menu.btnB"), b->get_frameid_from_label(swfcore::bx_stringi("pressed")));
  release(60, 80);
  EXPECT_EQ(take(), (Seq{"release:btnB", "movie:buttonClick:btnB"}));
  EXPECT_EQ(frameOf("menu.btnB"), b->get_frameid_from_label(swfcore::bx_stringi("released")));
  frames(1);  // the "released" frame's stop runs, then the click goes out
  EXPECT_EQ(take(), (Seq{"clicked:btnB", "movie:clicked:btnB"}));
  frames(3);
  EXPECT_EQ(take(), Seq{});
  // Update(0) advances by nothing, and still checks a pending click.
  press(60, 80);
  release(60, 80);
  take();
  m_movie->GotoFrame(b, "released", false);
  m_movie->Update(0, false);
  EXPECT_EQ(take(), (Seq{"clicked:btnB", "movie:clicked:btnB"}));
}

TEST_F(VivozuEvents, WithoutReleasedTheClickedAnimationDefersTheClick) {
  kestrtest::MenuMovieWriter w(480, 320, 30);
  PlainButton(w, "btnAnim", 10, true);
  PlainButton(w, "btnBare", 60, false);
  start(w, 128);
  press(60, 30);
  release(60, 30);
  Seq got = take();
  EXPECT_EQ(Seq(got.end() - 2, got.end()), (Seq{"release:btnAnim", "movie:buttonClick:btnAnim"}));
  frames(1);
  EXPECT_EQ(take(), Seq{});  // "clicked" plays three frames before its stop
  frames(3);
  EXPECT_EQ(take(), (Seq{"clicked:btnAnim", "movie:buttonClick:btnAnim"}));

  // Neither "released" nor "clicked": clicked at once.
  press(60, 80);
  take();
  release(60, 80);
  EXPECT_EQ(take(), (Seq{"release:btnBare", "movie:buttonClick:btnBare", "clicked:btnBare",
                         "movie:buttonClick:btnBare"}));
}

TEST_F(VivozuEvents, TheMenusBehaviourFocusesOnPressOnly) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 208);
  release(60, 80);  // hovering does not move the focus (bit 16), but B is the hover now
  touch(62, 82, 0);
  EXPECT_EQ(focusName(), "none");
  EXPECT_EQ(take(), Seq{});
  // The focus changes, so the hover rolls out; the cursor moved onto the hover: no drag over.
  press(60, 80);
  EXPECT_EQ(take(), (Seq{"roll_out:btnB", "focus_out:btnA", "focus_out:btnB", "focus_out:btnC", "roll_over:btnB",
                         "press:btnB"}));
  release(60, 80);
  EXPECT_EQ(take(), (Seq{"release:btnB", "movie:buttonClick:btnB", "clicked:btnB", "movie:clicked:btnB"}));
}

TEST_F(VivozuEvents, DraggingOffAndReleasingOutsideResetsTheFocus) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 128);
  press(60, 80);
  take();
  touch(400, 300, 1);
  EXPECT_EQ(take(), (Seq{"drag_out:btnB", "move:btnB"}));
  EXPECT_EQ(focusName(), "btnB");
  release(400, 300);
  EXPECT_EQ(take(), (Seq{"release_outside:btnB", "focus_out:btnB"}));
  EXPECT_EQ(focusName(), "none");
  EXPECT_EQ(m_movie->GetController(0).pressed, nullptr);
}

TEST_F(VivozuEvents, TheFocusFollowsADragOntoAnotherButton) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 128);
  press(60, 30);  // btnA
  take();
  touch(60, 130, 1);  // onto btnC
  EXPECT_EQ(take(), (Seq{"focus_out:btnA", "focus_in:btnC", "roll_out:btnA", "focus_out:btnA", "focus_out:btnB",
                         "focus_out:btnC", "roll_over:btnC", "drag_over:btnC", "move:btnC"}));
  release(60, 130);
  frames(1);
  EXPECT_EQ(take(), (Seq{"release:btnC", "movie:buttonClick:btnC", "clicked:btnC", "movie:clicked:btnC"}));
}

TEST_F(VivozuEvents, WithBitOneAReleaseAnywhereIsARelease) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 1 | 64);
  press(60, 80);
  take();
  touch(400, 300, 1);
  EXPECT_EQ(take(), (Seq{"drag_out:btnB"}));
  release(400, 300);
  EXPECT_EQ(take(), (Seq{"release:btnB", "movie:buttonClick:btnB", "clicked:btnB", "movie:clicked:btnB"}));
  EXPECT_EQ(focusName(), "btnB");  // kept while the cursor rests over nothing
}

TEST_F(VivozuEvents, ControllersKeepTheirOwnFocus) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 64);
  press(60, 80, 0);
  press(60, 130, 1);
  EXPECT_EQ(focusName(0), "btnB");
  EXPECT_EQ(focusName(1), "btnC");
  take();
  release(60, 130, 1);
  EXPECT_EQ(take(), (Seq{"release:btnC", "movie:buttonClick:btnC", "clicked:btnC", "movie:clicked:btnC"}));
  EXPECT_EQ(m_listener.events.back().controller, 1);
  EXPECT_EQ(focusName(0), "btnB");
  touch(1, 1, 1, 4);  // no such controller
  EXPECT_EQ(take(), Seq{});
}

TEST_F(VivozuEvents, PadDownPicksTheNearestButtonInTheColumn) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  w.button("menu.btnSide", 130, 30, 40, 20);  // nearer to btnA than btnB is, but to the side
  AnswerClicked(w, "menu.btnSide");
  start(w, 0);
  m_movie->SetFocus("menu.btnA", 0);
  take();
  m_movie->UpdateInput(VivozuVE::KEY_DOWN, 0);
  EXPECT_EQ(take(), (Seq{"key:btnA", "focus_out:btnA", "focus_in:btnB", "movie:focusIn:btnB"}));
  int keyFlags = 0;
  for (const VivozuVE::Event& e : m_listener.events)
    if (e.type == VivozuVE::EVENT_KEY) keyFlags = e.keyFlags;
  EXPECT_EQ(keyFlags, VivozuVE::KEY_DOWN);
  m_movie->UpdateInput(VivozuVE::KEY_RIGHT, 0);
  EXPECT_EQ(focusName(), "btnSide");
  take();
  m_movie->UpdateInput(VivozuVE::KEY_RIGHT, 0);  // nothing further right: no select asked either
  EXPECT_EQ(take(), (Seq{"key:btnSide"}));
  // A consumed key moves nothing.
  m_listener.consume = [](VivozuVE::Event& e) { return e.type == VivozuVE::EVENT_KEY; };
  m_movie->UpdateInput(VivozuVE::KEY_LEFT, 0);
  EXPECT_EQ(focusName(), "btnSide");
  m_listener.consume = nullptr;
  // Select plays "clicked" and clicks once it has stopped.
  take();
  m_movie->UpdateInput(VivozuVE::KEY_SELECT, 0);
  frames(4);
  EXPECT_EQ(take(), (Seq{"key:btnSide", "clicked:btnSide", "movie:clicked:btnSide"}));
}

// Twips squared pass 2^31 for buttons more than about 2317 pixels apart: the distances are
// 64-bit, so a far button is no candidate (the nearest start is 2^31) and never wins by
// overflowing to a negative distance.
TEST_F(VivozuEvents, FarButtonsDoNotWinByOverflow) {
  kestrtest::MenuMovieWriter w(480, 320, 30);
  w.button("btnTop", 10, 0, 40, 20);
  w.button("btnFar", 10, 2600, 40, 20);
  w.button("btnNear", 10, 1000, 40, 20);
  start(w, 64);
  m_movie->SetFocus("btnTop", 0);
  m_movie->UpdateInput(VivozuVE::KEY_DOWN, 0);
  EXPECT_EQ(focusName(), "btnNear");
  m_movie->UpdateInput(VivozuVE::KEY_DOWN, 0);  // btnFar is 1600 pixels on: within reach
  EXPECT_EQ(focusName(), "btnFar");
  m_movie->SetFocus("btnTop", 0);
  m_movie->SetVisible("btnNear", false);
  m_movie->UpdateInput(VivozuVE::KEY_DOWN, 0);  // 2600 pixels: out of reach
  EXPECT_EQ(focusName(), "btnTop");
}

TEST_F(VivozuEvents, AListenerThatRefusesFocusInLeavesNoFocus) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 128);
  m_listener.refuse = [](VivozuVE::Event& e) { return e.type == VivozuVE::EVENT_FOCUS_IN; };
  press(60, 80);
  EXPECT_EQ(focusName(), "none");
  EXPECT_EQ(m_listener.asked, (Seq{"focus_in:btnB"}));
  EXPECT_EQ(take(), Seq{});
  // A refused release still clears the pressed character and sends nothing.
  m_listener.refuse = [](VivozuVE::Event& e) { return e.type == VivozuVE::EVENT_RELEASE; };
  press(60, 130);
  take();
  release(60, 130);
  EXPECT_EQ(take(), Seq{});
  EXPECT_EQ(m_movie->GetController(0).pressed, nullptr);
}

TEST_F(VivozuEvents, ConsumedEventsDoNotReachTheMovie) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 64);
  m_listener.consume = [](VivozuVE::Event& e) { return e.type == VivozuVE::EVENT_RELEASE; };
  press(60, 80);
  take();
  release(60, 80);
  EXPECT_EQ(take(), (Seq{"release:btnB", "clicked:btnB", "movie:clicked:btnB"}));
}

TEST_F(VivozuEvents, FocusCallsAndTheCursorSprite) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  w.clip("pointer", 0, 0, 4, 4);
  start(w, 0);
  m_movie->SetFocus("menu.btnA", 0);
  take();
  m_movie->SetFocus("menu.btnA", 0);  // the current focus: nothing
  EXPECT_EQ(take(), Seq{});
  // The listener moves the focus while it handles the focus out: the new focus is read again.
  m_listener.onEvent = [&](VivozuVE::Event& e) {
    if (e.type == VivozuVE::EVENT_FOCUS_OUT) m_movie->GetController(0).focus = find("menu.btnC");
  };
  m_movie->SetFocus("menu.btnB", 0);
  m_listener.onEvent = nullptr;
  EXPECT_EQ(focusName(), "btnB");
  EXPECT_EQ(take(), (Seq{"focus_out:btnA", "focus_in:btnB", "movie:focusIn:btnB"}));
  m_movie->SetFocusManual(find("menu.btnC"), 0);
  EXPECT_EQ(take(), (Seq{"focus_out:btnB", "focus_in:btnC"}));
  m_movie->ResetFocusManual(find("menu.btnA"), 0);
  EXPECT_EQ(take(), (Seq{"focus_out:btnA"}));
  EXPECT_EQ(focusName(), "btnC");

  // A disabled controller still moves its cursor sprite.
  m_movie->SetCursor("pointer", 0);
  m_movie->SetControllerEnabled(0, false);
  touch(60, 80, 1);
  EXPECT_FLOAT_EQ(find("pointer")->get_matrix().m_[0][2], 1200.0f);
  EXPECT_FLOAT_EQ(find("pointer")->get_matrix().m_[1][2], 1600.0f);
  EXPECT_EQ(take(), Seq{});
  EXPECT_EQ(m_movie->GetController(0).cursor.state, 1);
}

// Handlers run searches and remove buttons while the sweep before a roll over walks the
// buttons: the walk goes over its own strong references, so every listed button gets its
// focus out although the found list was overwritten and two buttons left the stage.
TEST_F(VivozuEvents, HandlersMaySearchAndRemoveWhileTheButtonsAreWalked) {
  kestrtest::MenuMovieWriter w = ColumnMovie();
  start(w, 64);
  m_listener.onEvent = [&](VivozuVE::Event& e) {
    if (e.type != VivozuVE::EVENT_FOCUS_OUT) return;
    m_movie->FindCharacters(m_movie->GetContext(), "nothing matches", 0);
    swfcore::sprite_instance* menu = clip("menu");
    for (const char* name : {"menu.btnA", "menu.btnC"})
      if (swfcore::character* b = m_movie->Find(name)) menu->remove_display_object(b);
  };
  press(60, 80);
  EXPECT_EQ(take(), (Seq{"focus_out:btnA", "focus_out:btnB", "focus_out:btnC", "roll_over:btnB", "drag_over:btnB",
                         "press:btnB"}));
}

}  // namespace
}  // namespace vivozutest
