#!/usr/bin/env bash
# Checks the layer folders of every component in scripts/layers.table: a file includes
# headers of its own folder and of lower ones, except where an `allow` line of the table
# names the file, the header and why.
#
# A `tiers` line orders whole folders of one target the same way (the shared library's
# platform, game, menus, application and JNI folders): a file of a tier includes headers of
# its own tier and of lower ones, by the include prefix that is the folder's name. Folders
# joined by commas share a tier.
#
#   scripts/check-layers.sh            # this checkout
#   scripts/check-layers.sh <root>     # another copy of the tree (same table)
#
# Prints each include that goes up, each file outside the layer folders and each include of
# a folder that is no layer, names every component it checked, and exits with 1 when one
# of them broke the rule.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$(cd "$here/.." && pwd)}"
table="$here/layers.table"
[ -f "$table" ] || { echo "check-layers: no table $table" >&2; exit 2; }

declare -A folder_of prefix_of rank_of tier_rank
declare -a components allows
tier_names=()
tier_dirs=()
tiered=""
while read -r kind name rest; do
  case "$kind" in
    component)
      read -r folder prefix <<<"$rest"
      components+=("$name")
      folder_of[$name]="$folder"
      prefix_of[$name]="$prefix"
      ;;
    layers)
      i=0
      for layer in $rest; do
        rank_of["$name:$layer"]=$i
        i=$((i + 1))
      done
      ;;
    tiers)
      tiered="$name"
      rank=0
      for tier in $rest; do
        IFS=, read -ra members <<<"$tier"
        for member in "${members[@]}"; do
          tier_rank[${member%%:*}]=$rank
          tier_names+=("${member%%:*}")
          tier_dirs+=("${member#*:}")
        done
        rank=$((rank + 1))
      done
      ;;
    allow)
      read -r file include why <<<"$rest"
      allows+=("$name"$'\t'"$file"$'\t'"$include")
      ;;
    "" | \#*) ;;
    *) echo "check-layers: $table: unknown line '$kind'" >&2; exit 2 ;;
  esac
done <"$table"

# The layer folder of a path inside a component ("." for a file of the folder itself), into
# $layer: no subshell, since it runs for every include.
layer_of() {
  layer="${1%/*}"
  if [ "$layer" = "$1" ]; then layer="."; fi
}

allowed() {
  local component="$1" file="$2" include="$3" entry c f i
  for entry in "${allows[@]}"; do
    IFS=$'\t' read -r c f i <<<"$entry"
    # shellcheck disable=SC2053  # the table's entries are patterns
    if [ "$c" = "$component" ] && [[ "$file" == $f ]] && [[ "$include" == $i ]]; then
      return 0
    fi
  done
  return 1
}

failed=0
check_component() {
  local name="$1" base="$root/${folder_of[$1]}" prefix="${prefix_of[$1]}"
  local broken=0 files=0 file rel own_rank line number included target target_rank layer
  if [ ! -d "$base" ]; then
    echo "check-layers: $name: no folder ${folder_of[$name]}" >&2
    failed=1
    return
  fi
  while IFS= read -r -d '' file; do
    files=$((files + 1))
    rel="${file#"$base"/}"
    layer_of "$rel"
    if [ -z "${rank_of["$name:$layer"]:-}" ]; then
      echo "${folder_of[$name]}/$rel: folder '$layer' is not one of the layers of $name" >&2
      broken=1
    fi
  done < <(find "$base" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
  # One grep for the whole component: "<file>:<line>:<text>".
  while IFS= read -r line; do
    file="${line%%:*}"
    line="${line#*:}"
    number="${line%%:*}"
    rel="${file#"$base"/}"
    layer_of "$rel"
    own_rank="${rank_of["$name:$layer"]:--1}"
    [ "$own_rank" -ge 0 ] || continue
    included="${line#*:}"
    included="${included#*\"$prefix}"
    included="${included%%\"*}"
    layer_of "$included"
    target="$layer"
    target_rank="${rank_of["$name:$target"]:--1}"
    if [ "$target_rank" -lt 0 ]; then
      echo "${folder_of[$name]}/$rel:$number: includes $prefix$included, which is in no layer" >&2
      broken=1
    elif [ "$target_rank" -gt "$own_rank" ] && ! allowed "$name" "$rel" "$included"; then
      echo "${folder_of[$name]}/$rel:$number: includes $prefix$included from a higher layer" >&2
      broken=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$prefix" "$base" | sort || true)
  if [ "$broken" -ne 0 ]; then
    echo "check-layers: $name: layer rule broken (see above)" >&2
    failed=1
  else
    echo "check-layers: $name ok ($files files)"
  fi
}

# The tiers: every include whose first folder names a tier is checked against the including
# file's tier. Allow lines name the file relative to the tree's root.
check_tiers() {
  local broken=0 files=0 i dir line file number included target own
  for i in "${!tier_names[@]}"; do
    dir="${tier_dirs[$i]}"
    if [ ! -d "$root/$dir" ]; then
      echo "check-layers: $tiered: no folder $dir" >&2
      failed=1
      return
    fi
    files=$((files + $(find "$root/$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | wc -l)))
    while IFS= read -r line; do
      file="${line%%:*}"
      file="${file#"$root"/}"
      line="${line#*:}"
      number="${line%%:*}"
      included="${line#*:}"
      included="${included#*\"}"
      included="${included%%\"*}"
      target="${tier_rank[${included%%/*}]:--1}"
      own="${tier_rank[${tier_names[$i]}]}"
      [ "$target" -ge 0 ] || continue
      if [ "$target" -gt "$own" ] && ! allowed "$tiered" "$file" "$included"; then
        echo "$file:$number: includes $included from a higher tier (${included%%/*})" >&2
        broken=1
      fi
    done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]*/' "$root/$dir" | sort || true)
  done
  if [ "$broken" -ne 0 ]; then
    echo "check-layers: $tiered: layer rule broken (see above)" >&2
    failed=1
  else
    echo "check-layers: $tiered ok ($files files)"
  fi
}

for name in "${components[@]}"; do
  check_component "$name"
done
if [ -n "$tiered" ]; then
  check_tiers
fi
exit "$failed"
