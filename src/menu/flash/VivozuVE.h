// The game's handle on one loaded Flash movie: it owns the movie's player and stage, keeps a
// context character under which searches and hit tests run, four input controllers that
// turn cursors and pad keys into focus changes and UI events, and the one listener that
// sees every event before the movie's own ActionScript does.
//
//   VivozuVE::InitializationParameters params;        // once per program
//   params.videoDriver = driver;  params.glyphCacheWidth = params.glyphCacheHeight = 1024;
//   VivozuVE::Initialize(params);
//   VivozuVE movie;  movie.SetEventListener(&game);
//   movie.Load("menus/main.swf", nullptr);
//   movie.SetViewport(0, 0, 480, 320);
//   per frame: movie.UpdateCursor(cursor, 0); movie.Update(33, false); movie.Render();
//   movie.SetText("panel.txtTitle", "Career", false);
//   movie.InvokeASCallback("_root", "onResetFocus", nullptr, 0);
//   VivozuVE::Finalize();                              // at exit
//
// Characters are found by dotted instance-name paths below the context (Find), walked
// (FindCharacters) or looked up through a name index (GetSearchIndex). A UI event goes first
// to the listener's OnEvent; unless it comes back consumed, the character's handler
// ("onPress", "on_clicked", ...) runs in the movie. Buttons are characters whose names hold
// "btn"; they animate through the labels "focus_in", "focus_out", "pressed", "released",
// "clicked", "activated" and "disabled".
//
// What it does not do: it draws nothing by itself (the player's render handler does), owns
// no listener, and knows no Flash files or planes (the Flash manager does). Render thread
// only; no locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/as/as_value.h"
#include "swfcore/display/character.h"
#include "swfcore/display/root.h"
#include "swfcore/render_handler.h"

namespace strova {
namespace video {
class ITexture;
class IVideoDriver;
}  // namespace video
}  // namespace strova

namespace swfcore {
class player;
class player_context;
class sprite_instance;
struct filter;
}  // namespace swfcore

class VivozuVE {
 public:
  // What the Flash manager hands each controller every frame.
  struct Cursor {
    float x = 0.0f;         // pixels of the movie's viewport
    float y = 0.0f;
    float rotation = 0.0f;  // radians, for the cursor sprite
    int state = 0;          // 1 while touched, 0 when released
  };

  struct Controller {
    Cursor cursor;
    swfcore::smart_ptr<swfcore::character> focus;
    swfcore::smart_ptr<swfcore::character> hover;
    swfcore::smart_ptr<swfcore::character> cursorSprite;
    swfcore::smart_ptr<swfcore::character> pendingClick;
    swfcore::smart_ptr<swfcore::character> pressed;
    bool enabled = true;
  };

  enum EventType {
    EVENT_FOCUS_IN = 0,
    EVENT_FOCUS_OUT = 1,
    EVENT_CLICKED = 2,
    EVENT_KEY = 3,
    EVENT_PRESS = 4,
    EVENT_MOVE_PRESSED = 5,
    EVENT_RELEASE = 6,
    EVENT_RELEASE_OUTSIDE = 7,
    EVENT_ROLL_OVER = 8,
    EVENT_ROLL_OUT = 9,
    EVENT_DRAG_OVER = 10,
    EVENT_DRAG_OUT = 11,
    EVENT_TYPE_COUNT = 12
  };

  struct Event {
    swfcore::character* character = nullptr;
    const char* name = "";
    int type = 0;
    float x = 0.0f;  // the cursor in the character's own coordinates, twips
    float y = 0.0f;
    int state = 0;
    int keyFlags = 0;
    int controller = 0;
    bool consumed = false;
  };
  // The ActionScript function an unconsumed event of that type calls, or null.
  static const char* EventHandlerName(int type);

  // The game's receiver of a movie's UI events; not owned by the wrapper.
  class EventListener {
   public:
    virtual void OnEvent(Event& event) = 0;
    virtual void OnFSCommand(const char* command, const char* argument) = 0;
    virtual bool CanHandleEvent(Event& event);
  };

  // Input behaviour bits.
  enum {
    INPUT_FOCUS_OWNS_PRESS = 1,
    INPUT_HIT_FROM_ROOT = 4,
    INPUT_FOCUS_ON_PRESS_ONLY = 16,
    INPUT_HOLD_WHILE_CLICK_PENDING = 32,
    INPUT_NO_ANIMATIONS = 64,
    INPUT_FOCUS_FOLLOWS_DRAG = 128
  };
  // Pad keys of UpdateInput.
  enum { KEY_UP = 1, KEY_DOWN = 2, KEY_LEFT = 4, KEY_RIGHT = 8, KEY_SELECT = 16 };
  // FindCharacters flags.
  enum { FIND_VISIBLE_ONLY = 1, FIND_ENABLED_ONLY = 2, FIND_NAMED_ONLY = 4 };
  // TraceHierarchy flags.
  enum { TRACE_VISIBLE_ONLY = 1, TRACE_ACTIVE_ONLY = 8 };

  struct DepthSearchEntry {
    swfcore::character* character;
    const char* rest;  // the part of the path not matched yet
  };

  // Instance name -> the characters of that name with their dotted name paths.
  class SearchIndex {
   public:
    static constexpr int kPathBytes = 256;      // a name path of at most 255 characters
    static constexpr int kMaxNames = 32;        // and at most 32 names
    static constexpr int kComponentBytes = 128;  // a query component of at most 127

    struct Entry {
      swfcore::character* character;
      char path[kPathBytes];
    };
    typedef swfcore::array<Entry> EntryArray;

    SearchIndex() {}
    ~SearchIndex() { Clear(); }
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    void Init(VivozuVE* wrapper);
    swfcore::character* Find(const char* path) const;
    void Clear();
    // Characters indexed (tests, benchmarks).
    int Size() const { return m_count; }

   private:
    void Add(swfcore::character* ch);
    static bool MatchesEntry(const Entry& entry, const char* path);

    swfcore::hash<swfcore::bx_string, EntryArray*, swfcore::string_hash_functor> m_table;
    int m_count = 0;
  };

  struct InitializationParameters {
    strova::video::IVideoDriver* videoDriver = nullptr;
    strova::video::ITexture* (*textureLoader)(const char* name, int width, int height) = nullptr;
    int glyphCacheWidth = 0;
    int glyphCacheHeight = 0;
    int bitmapGlyphCacheWidth = 0;
    int bitmapGlyphCacheHeight = 0;
    bool fontDataInMemory = true;
    float glyphFactor = 1.0f;
  };

  // Program-wide set-up and tear-down of the player library.
  static void Initialize(InitializationParameters& parameters);
  static void Initialize(strova::video::IVideoDriver* videoDriver);  // deprecated
  static swfcore::player_context* CreateContext(InitializationParameters& parameters);
  static void DestroyContext(swfcore::player_context* context);
  static void Finalize();
  static void InitializeGlyphTextureCache(int width, int height);  // deprecated: logs only
  static void ClearGlyphTextureCaches(swfcore::player_context* context);
  static void ClearFonts(swfcore::player_context* context);
  static void UnloadTextures(swfcore::player_context* context);
  static void ForceTexturesToVRAM(bool draw, swfcore::player_context* context);
  static void SetWireFrame(bool on);
  static swfcore::player_context* s_default_context;

  VivozuVE();
  virtual ~VivozuVE();
  VivozuVE(const VivozuVE&) = delete;
  VivozuVE& operator=(const VivozuVE&) = delete;

  // Life cycle.
  virtual void Load(const char* path, swfcore::player_context* context);
  virtual void Unload();
  virtual void Update(int milliseconds, bool catchUp);
  void Render();
  void PreRender();
  void BeginDisplay();
  void EndDisplay();
  void SetViewport(int x, int y, int width, int height);
  void SetBounds(int x, int y, int width, int height, swfcore::root::scale_mode mode);
  void SetOrientation(swfcore::render_handler::orientation_mode orientation);
  void SetRenderCachingEnabled(bool on);
  void SetTextBufferingEnabled(bool on);
  void SetAutoLoadGlyphsEnabled(bool on);
  bool PreloadGlyphs(swfcore::character* ch);
  int PreloadGlyphs(const char* utf8, const char* fontName, int size, bool bold, bool italic,
                    const swfcore::filter* flt);
  int PreloadGlyphs(const uint16_t* codes, int count, const char* fontName, int size, bool bold, bool italic,
                    const swfcore::filter* flt);
  void TraceHierarchy(swfcore::character* ch, int flags, int depth);
  void DBG_TraceContextInformation(swfcore::character* ch);

  // Movie handles.
  swfcore::root* GetRoot() const { return m_root.get_ptr(); }
  swfcore::character* GetFlashRoot() const;
  swfcore::player* GetPlayer() const { return m_player.get_ptr(); }
  const char* GetPath() const { return m_path.c_str(); }
  // The context; one whose character left the stage reads as the root movie clip.
  swfcore::character* GetContext();
  void SetContext(swfcore::character* ch) { m_context = ch; }

  // Search and walk.
  swfcore::character* Find(const char* path);
  swfcore::character* Find(const char* path, swfcore::character* start);
  swfcore::array<swfcore::character*>& FindCharacters(swfcore::character* start, const char* pattern, int flags);
  void CollectCharacters(swfcore::character* start, const char* pattern, int flags);
  // FindCharacters into a list of strong references, for callers that run events or scripts
  // while they walk it (the found list itself changes with the next search).
  void FindCharactersHeld(swfcore::character* start, const char* pattern, int flags,
                          swfcore::array<swfcore::smart_ptr<swfcore::character> >* out);
  SearchIndex& GetSearchIndex();

  // Frames.
  bool GotoFrame(swfcore::character* ch, int frame, bool play);
  bool GotoFrame(const char* path, int frame, bool play);
  bool GotoFrame(swfcore::character* ch, const char* label, bool play);
  bool GotoFrame(const char* path, const char* label, bool play);
  bool PlayAnim(swfcore::character* ch, const char* label, int unused = 0);
  bool PlayAnim(const char* path, const char* label, int unused = 0);
  bool IsAnimOver(swfcore::character* ch);
  bool IsAnimOver(const char* path);
  int GetFrameCount(swfcore::character* ch);
  int GetFrameCount(const char* path);

  // Placement and colour.
  swfcore::character* SetPosition(swfcore::character* ch, float x, float y);
  swfcore::character* SetPosition(const char* path, float x, float y);
  swfcore::character* SetAlpha(const char* path, float alpha);
  float GetAlpha(swfcore::character* ch);
  swfcore::character* SetColorTransform(swfcore::character* ch, uint32_t multiplier, uint32_t offset);
  swfcore::character* SetColorTransform(const char* path, uint32_t multiplier, uint32_t offset);
  swfcore::character* SetColorFilter(swfcore::character* ch, int index, uint32_t color);
  swfcore::character* SetColorFilter(const char* path, int index, uint32_t color);
  swfcore::character* SetVisible(const char* path, bool visible);
  swfcore::character* SetEnabled(swfcore::character* ch, bool enabled);
  swfcore::character* SetEnabled(const char* path, bool enabled);

  // Texts.
  bool SetText(swfcore::character* ch, const char* utf8, bool html);
  bool SetText(const char* path, const char* utf8, bool html);
  const char* GetText(swfcore::character* ch);
  const char* GetText(const char* path);
  bool FormatText(swfcore::character* ch, const char* format, ...) __attribute__((format(printf, 3, 4)));
  bool FormatText(const char* path, const char* format, ...) __attribute__((format(printf, 3, 4)));
  bool FormatHTML(swfcore::character* ch, const char* format, ...) __attribute__((format(printf, 3, 4)));
  bool FormatHTML(const char* path, const char* format, ...) __attribute__((format(printf, 3, 4)));
  static constexpr int kStringBufferBytes = 8192;

  // Members, variables and scripts.
  void SetMember(const char* path, const char* name, const swfcore::as_value& value);
  void SetMember(const char* path, const char* name, int value);
  void SetMember(const char* path, const char* name, const char* utf8);
  void SetLocalVariable(const char* path, const char* name, const swfcore::as_value& value);
  void SetLocalVariable(const char* path, const char* name, int value);
  void SetLocalVariable(const char* path, const char* name, const char* utf8);
  bool InvokeASCallback(swfcore::character* ch, const char* method, swfcore::as_value* args, int count);
  bool InvokeASCallback(const char* path, const char* method, swfcore::as_value* args, int count);
  bool RegisterDisplayCallback(swfcore::character* ch, swfcore::display_callback callback, void* user);
  bool RegisterDisplayCallback(const char* path, swfcore::display_callback callback, void* user);

  // Bitmaps.
  swfcore::character* SetTexture(const char* path, strova::video::ITexture* texture, bool fit);
  bool ReplaceTexture(const char* exportName, strova::video::ITexture* texture);

  // The listener's OnFSCommand, when a listener is set.
  void FSCommand(const char* command, const char* argument);

  // Controllers, focus and events.
  void SetEventListener(EventListener* listener) { m_listener = listener; }
  EventListener* GetEventListener() const { return m_listener; }
  void SetInputBehavior(int bits) { m_inputBehavior = bits; }
  int GetInputBehavior() const { return m_inputBehavior; }
  void SetControllerEnabled(int controller, bool enabled);
  Controller& GetController(int controller);
  swfcore::character* GetCurrentCharacter(int controller);
  void SetCursor(const char* path, int controller);
  virtual void UpdateCursor(const Cursor& cursor, int controller);
  void UpdateInput(int keyFlags, int controller);
  void SetFocus(swfcore::character* ch, int controller);
  void SetFocus(const char* path, int controller);
  void SetFocusManual(swfcore::character* ch, int controller);
  void ResetFocus(int controller);
  void ResetFocusManual(swfcore::character* ch, int controller);
  void SendEvent(Event& event);
  // Whether the character takes mouse events: the player's answer for a clip without
  // button handlers (registered with the player at Initialize).
  static bool CanHandleMouseEvent(swfcore::character* ch);

  static constexpr int kControllerCount = 4;

 protected:
  // The base Unload, which the destructor runs whatever the object's class.
  void UnloadMovie();

 private:
  void CheckPendingClicks();
  void PlayLabel(swfcore::character* ch, const char* label);
  bool HasLabel(swfcore::character* ch, const char* label);
  void BuildEvent(Event* event, swfcore::character* ch, int type, int controller);
  bool Accepts(Event& event);
  void SendIfAccepted(swfcore::character* ch, int type, int controller);
  void ResetButtonsBeforeRollOver();
  swfcore::character* HitTest(swfcore::character* start, float x, float y);
  void HandlePressAndRelease(Controller& c, int controller, swfcore::character* topmost, bool press, bool release,
                             bool moved);
  void ReleaseFocus(Controller& c, int controller, swfcore::character* focus, Event& release);
  void TraceOne(swfcore::character* ch, int flags, int depth);
  void CollectInto(swfcore::character* ch, const char* pattern, size_t patternLength, int flags);

  swfcore::array<swfcore::character*> m_found;
  SearchIndex m_searchIndex;
  swfcore::array<int> m_levelStarts;
  swfcore::array<DepthSearchEntry> m_searchQueue;
  swfcore::smart_ptr<swfcore::player> m_player;
  swfcore::smart_ptr<swfcore::root> m_root;
  // Weak: a context that leaves the stage reads null and the root movie clip stands in.
  swfcore::weak_ptr<swfcore::character> m_context;
  swfcore::bx_string m_path;
  Controller m_controllers[kControllerCount];
  int m_inputBehavior = 0;
  EventListener* m_listener = nullptr;
  // The cursor of the update in progress, stage twips.
  float m_lastX = 0.0f;
  float m_lastY = 0.0f;
};
