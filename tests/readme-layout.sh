#!/usr/bin/env bash
# The README's layout table against the source tree:
# - every path the table names exists;
# - every folder at the top, under native/ and under tests/ is named (a top folder
#   also counts as named when a path inside it is);
# - every class `sdl.x.Y` that a row of a native/ folder names has its natives there.
# usage: readme-layout.sh SOURCE_DIR README
set -euo pipefail
root=$1
readme=$2
status=0
fail() { echo "readme-layout: $*"; status=1; }

# The first cell and the row of each line of the table under "## Layout".
rows=$(awk '/^## Layout$/ { on = 1; next } on && /^## / { exit } on && /^\| `/' "$readme")
[ -n "$rows" ] || { echo "readme-layout: no layout table in $readme"; exit 1; }

named=()
while IFS= read -r row; do
  cell=$(cut -d'|' -f2 <<<"$row")
  paths=$(grep -o '`[^`]*`' <<<"$cell" | tr -d '`')
  row_dirs=()
  for p in $paths; do
    named+=("${p%/}")
    if [ ! -e "$root/$p" ]; then
      fail "the table names $p, which does not exist"
    elif [[ $p == native/* ]]; then
      row_dirs+=("$root/$p")
    fi
  done
  # Classes named in the row's text: each needs a Java_sdl_..._Class_ native in one of the row's folders.
  if [ ${#row_dirs[@]} -gt 0 ]; then
    what=$(cut -d'|' -f3- <<<"$row")
    for cls in $(grep -o '`sdl\.[a-z.]*\.[A-Z][A-Za-z0-9]*`' <<<"$what" | tr -d '`'); do
      symbol="Java_${cls//./_}_"
      if ! grep -rqs -- "$symbol" "${row_dirs[@]}"; then
        fail "the row of ${row_dirs[*]#"$root/"} names $cls, whose natives are not there"
      fi
    done
  fi
done <<<"$rows"

is_named() {
  local d=$1 n
  for n in "${named[@]}"; do
    [ "$n" = "$d" ] && return 0
  done
  return 1
}
is_named_within() {
  local d=$1 n
  for n in "${named[@]}"; do
    [ "$n" = "$d" ] || [[ $n == "$d"/* ]] && return 0
  done
  return 1
}

# Top folders, leaving out hidden ones and build directories (a CMakeCache.txt inside).
for dir in "$root"/*/; do
  d=$(basename "$dir")
  [ -e "$dir/CMakeCache.txt" ] && continue
  is_named_within "$d" || fail "the folder $d/ is missing from the table"
done
for dir in "$root"/native/*/ "$root"/tests/*/; do
  d=${dir#"$root/"}
  d=${d%/}
  is_named "$d" || fail "the folder $d/ is missing from the table"
done

[ $status -eq 0 ] && echo "readme-layout: the table names every folder, and only folders that exist"
exit $status
