#!/usr/bin/env bash
# scripts/check-layers.sh on a scratch copy of the tree: it passes and names every
# component; an include that goes up, a file in a folder that is no layer and an include of
# a folder that is no layer each make it fail and name the file; an allowed exception does
# not, but the same include from a file the exception does not name does.
set -uo pipefail
source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

fresh_copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cp -r "$source_dir/src" "$source_dir/scripts" "$scratch/tree/"
}

# expect <exit code> <text the output must hold> <what>
expect() {
  local want="$1" text="$2" what="$3" out rc
  out="$(bash "$scratch/tree/scripts/check-layers.sh" "$scratch/tree" 2>&1)"
  rc=$?
  [ "$rc" -eq "$want" ] || fail "$what: exit $rc, expected $want; output: $out"
  grep -qF -- "$text" <<<"$out" || fail "$what: output lacks '$text'; output: $out"
}

fresh_copy
for component in video swfcore scene collada game net online; do
  expect 0 "check-layers: $component ok" "the tree as it is"
done

# An upward include in the lowest folder of each component.
upward() { # <file> <include> <component>
  fresh_copy
  printf '#include "%s"\n' "$2" >>"$scratch/tree/$1"
  expect 1 "$1:" "$1 including $2"
  expect 1 "check-layers: $3: layer rule broken" "$1 including $2"
}
upward src/engine/video/CLight.h video/gles2/COpenGLES2Driver.h video
upward src/swfcore/stream.cpp swfcore/display/sprite_instance.h swfcore
upward src/swfcore/as/as_value.h swfcore/action/action_run.h swfcore
upward src/engine/scene/ISceneNode.h scene/nodes/CLightSceneNode.h scene
upward src/engine/collada/file/ResFile.h collada/database/CColladaDatabase.h collada
upward src/game/sound/Audio.h game/race/RaceState.h game

# The allowed exception holds for the file it names only.
fresh_copy
printf '#include "swfcore/display/root.h"\n' >>"$scratch/tree/src/swfcore/as/as_value.cpp"
expect 0 "check-layers: swfcore ok" "an allowed .cpp include"
printf '#include "swfcore/display/root.h"\n' >>"$scratch/tree/src/swfcore/as/as_value.h"
expect 1 "as/as_value.h:" "the same include from a header"

# A folder that is no layer, and an include of one.
fresh_copy
mkdir -p "$scratch/tree/src/engine/scene/misc"
printf '#pragma once\n' >"$scratch/tree/src/engine/scene/misc/Stray.h"
expect 1 "folder 'misc' is not one of the layers of scene" "a file outside the layers"
fresh_copy
printf '#include "collada/misc/Stray.h"\n' >>"$scratch/tree/src/engine/collada/nodes/CSceneNode.cpp"
expect 1 "which is in no layer" "an include of a folder that is no layer"

[ "$fails" -eq 0 ] && echo "check-layers script: all cases pass"
exit "$fails"
