// What a movie clip's "transform" property needs from the Transform class, which sits in a
// layer above the clips: making a clip's Transform, refreshing it, and taking an assigned
// Transform over.
#pragma once

namespace swfcore {

class as_object;
class character;
class player;

// A new Transform bound to the clip.
as_object* create_clip_transform(player* owner, character* clip);
// Runs the Transform's init (copies of the clip's current values); other objects: nothing.
void refresh_clip_transform(as_object* transform);
// value a Transform: its members are copied into the clip's own Transform, which is bound
// to the clip, then its "matrix" (a Matrix) and "colorTransform" (a ColorTransform) become
// the clip's own. Any other value changes nothing.
void assign_clip_transform(character* clip, as_object* own, as_object* value);

}  // namespace swfcore
