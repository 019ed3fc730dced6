// The base of everything a movie defines once and shows many times (shapes, morphs, texts,
// fonts, buttons, sprites, bitmaps, the movie itself), with the link to the ActionScript
// class registered for the symbol. Definitions without behaviour of their own make plain
// instances (generic_character) through their player's pool.
#pragma once

#include "base/ref_counted.h"
#include "swfcore/as/as_object_interface.h"

namespace swfcore {

class as_function;
class as_value;
class bx_file;
class character;
class player;
class stream;
struct cache_options;
struct rect;

class character_def : public as_object_interface {
 public:
  static constexpr int class_id = AS_CHARACTER_DEF;

  // A null player is a fault of the caller: logged, and the definition is still made.
  explicit character_def(player* owner);
  ~character_def() override;

  bool is(int id) const override { return id == AS_CHARACTER_DEF; }
  virtual void display(character*) {}
  virtual bool point_test_local(float, float) { return false; }
  // Definitions that have bounds override it; the base asserts and leaves bound alone.
  virtual void get_bound(rect* bound);
  // A plain instance of this definition, from the player's pool.
  virtual character* create_character_instance(character* parent, int id);
  virtual void output_cached_data(bx_file*, const cache_options&) {}
  virtual void input_cached_data(bx_file*) {}
  // Text-field definitions read their settings; the base asserts and reads nothing.
  virtual void csm_textsetting(stream* in, int tag_type);
  // The class an ActionScript 3 movie names for this symbol; none here.
  virtual as_function* instanciate_class(character*) { return nullptr; }

  // The value's function, or none when it holds no function.
  void set_registered_class_constructor(const as_value& ctor);
  as_function* get_registered_class_constructor() const { return m_registered_class_constructor.get_ptr(); }
  // Gives a new clip instance the registered class's prototype and runs its constructor.
  void instanciate_registered_class(character* ch);

  player* get_player() const { return m_player.get_ptr(); }
  int get_id() const { return m_id; }
  void set_id(int id) { m_id = id; }

  int m_id;
  weak_ptr<as_function> m_registered_class_constructor;
  weak_ptr<player> m_player;
};

}  // namespace swfcore
