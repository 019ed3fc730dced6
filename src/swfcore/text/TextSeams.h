// The text field instance (its class, pool and the player's create_edit_text_character)
// is built elsewhere. An edit-text definition makes its instances through this seam:
//
//   seam::SetTextFields(&theFields);       // whoever builds text fields installs them
//   character* field = seam::TextFields().create_edit_text_character(player, def, parent, id);
//   seam::SetTextFields(nullptr);          // neutral again
//
// With nothing installed no instance is made (null) and the first call is logged once.
// Player thread only.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

namespace swfcore {
class character;
class edit_text_character_def;
class player;
}  // namespace swfcore

namespace seam {

class TextFieldMaker {
 public:
  virtual ~TextFieldMaker() {}
  // player::create_edit_text_character: a text field of the definition under the parent.
  virtual swfcore::character* create_edit_text_character(swfcore::player*, swfcore::edit_text_character_def*,
                                                         swfcore::character* /*parent*/, int /*id*/) {
    KESTR_SEAM_WAITING();
    return nullptr;
  }
};

TextFieldMaker& TextFields();
void SetTextFields(TextFieldMaker* maker);

}  // namespace seam
