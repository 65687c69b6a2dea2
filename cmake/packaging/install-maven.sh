#!/usr/bin/env bash
# Installs zuvi.jar, its sources and Javadoc jars and its POM into a Maven repository
# (the layout of ~/.m2/repository): GROUP/ARTIFACT/VERSION/ARTIFACT-VERSION[-CLASSIFIER].jar
# and .pom, each with .md5, .sha1, .sha256 and .sha512 files, and the artifact's
# maven-metadata-local.xml listing every version the repository holds.
# usage: install-maven.sh BUILD_DIR [REPOSITORY]   (default ~/.m2/repository)
set -euo pipefail
build=$(cd "$1" && pwd)
repo=${2:-$HOME/.m2/repository}
coords=$build/maven-coordinates
[ -f "$coords" ] || { echo "install-maven: $coords is missing; build first (tools/dev.sh build)" >&2; exit 1; }
# shellcheck disable=SC1090
. "$coords"   # group, artifact, version
for f in zuvi.jar zuvi-sources.jar zuvi-javadoc.jar zuvi.pom; do
  [ -f "$build/$f" ] || { echo "install-maven: $build/$f is missing; build first" >&2; exit 1; }
done
mkdir -p "$repo"
repo=$(cd "$repo" && pwd)
base=$repo/${group//.//}/$artifact
dir=$base/$version
mkdir -p "$dir"

put() {  # put SOURCE NAME: copies into the version directory with its checksums
  local src=$1 name=$2
  cp "$src" "$dir/$name.tmp"
  mv -f "$dir/$name.tmp" "$dir/$name"
  for sum in md5 sha1 sha256 sha512; do
    "${sum}sum" "$dir/$name" | cut -d' ' -f1 | tr -d '\n' >"$dir/$name.$sum"
  done
}
put "$build/zuvi.jar" "$artifact-$version.jar"
put "$build/zuvi-sources.jar" "$artifact-$version-sources.jar"
put "$build/zuvi-javadoc.jar" "$artifact-$version-javadoc.jar"
put "$build/zuvi.pom" "$artifact-$version.pom"

# The versions this repository holds (each directory with its POM), newest last.
versions=$(for d in "$base"/*/; do
  v=$(basename "$d")
  [ -f "$d/$artifact-$v.pom" ] && echo "$v"
done | sort -V)
latest=$(tail -n1 <<<"$versions")
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<metadata>'
  echo "  <groupId>$group</groupId>"
  echo "  <artifactId>$artifact</artifactId>"
  echo '  <versioning>'
  echo "    <latest>$latest</latest>"
  echo "    <release>$latest</release>"
  echo '    <versions>'
  while read -r v; do echo "      <version>$v</version>"; done <<<"$versions"
  echo '    </versions>'
  echo "    <lastUpdated>$(date -u +%Y%m%d%H%M%S)</lastUpdated>"
  echo '  </versioning>'
  echo '</metadata>'
} >"$base/maven-metadata-local.xml"
echo "install-maven: $group:$artifact:$version installed in $repo"
echo "install-maven: $dir"
