#!/usr/bin/env bash
# Installs the build's Maven artifact into a scratch repository and checks it:
# - the layout Maven expects (GROUP/ARTIFACT/VERSION/ARTIFACT-VERSION[-CLASSIFIER].jar, the
#   .pom, each with checksums that match, maven-metadata-local.xml naming the version);
# - the POM's coordinates against the jar's manifest version;
# - a small Maven project depending on it builds offline (with Debian's maven and the
#   plugins Debian packages in /usr/share/maven-repo), gets the sources and Javadoc jars, and
#   its program (the README's first one) runs from the class path Maven resolved. Maven reads
#   its plugins through the settings file the project ships (tools/maven-offline.xml).
# Without Debian's maven the last part cannot run: exits 77 (skipped) after the checks above.
# usage: check-maven.sh BUILD_DIR README
set -euo pipefail
build=$(cd "$1" && pwd)
readme=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$build/maven-coordinates"
repo=$work/repository
mkdir -p "$repo"
"$here/install-maven.sh" "$build" "$repo"
# A second install (e.g. of the same version again) keeps the layout valid.
"$here/install-maven.sh" "$build" "$repo" >/dev/null

status=0
fail() { echo "maven-check: $*"; status=1; }
dir=$repo/${group//.//}/$artifact/$version
for name in "$artifact-$version.jar" "$artifact-$version-sources.jar" "$artifact-$version-javadoc.jar" \
            "$artifact-$version.pom"; do
  [ -f "$dir/$name" ] || { fail "missing $name"; continue; }
  for sum in md5 sha1 sha256 sha512; do
    want=$("${sum}sum" "$dir/$name" | cut -d' ' -f1)
    [ -f "$dir/$name.$sum" ] && [ "$(cat "$dir/$name.$sum")" = "$want" ] || fail "$name.$sum missing or wrong"
  done
done
extra=$(find "$dir" -type f ! -name "$artifact-$version*")
[ -z "$extra" ] || fail "unexpected files: $extra"
meta=$repo/${group//.//}/$artifact/maven-metadata-local.xml
grep -q "<version>$version</version>" "$meta" || fail "maven-metadata-local.xml lacks $version"
pom=$dir/$artifact-$version.pom
for tag in "<groupId>$group</groupId>" "<artifactId>$artifact</artifactId>" "<version>$version</version>" \
           "<modelVersion>4.0.0</modelVersion>" "<packaging>jar</packaging>"; do
  grep -q "$tag" "$pom" || fail "POM lacks $tag"
done
manifest=$(unzip -p "$dir/$artifact-$version.jar" META-INF/MANIFEST.MF | tr -d '\r')
grep -qx "Implementation-Version: $version" <<<"$manifest" || fail "the jar's manifest is not version $version"
listing=$(unzip -l "$dir/$artifact-$version.jar")
grep -q ' module-info.class$' <<<"$listing" || fail "the jar has no module-info.class"
[ $status -eq 0 ] && echo "maven-check: layout, checksums, metadata and POM as Maven expects"

if ! command -v mvn >/dev/null 2>&1; then
  echo "maven-check: no mvn on this machine; the consumer build did not run"
  [ $status -eq 0 ] && exit 77 || exit 1
fi

# The consumer: the README's first program as a Maven project.
app=$work/app
mkdir -p "$app/src/main/java"
awk '/^```java$/ && !done {on=1; next} on && /^```$/ {exit} on {print}' "$readme" >"$app/src/main/java/Hello.java"
cat >"$app/pom.xml" <<POM
<?xml version="1.0" encoding="UTF-8"?>
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <groupId>example</groupId>
  <artifactId>hello</artifactId>
  <version>1</version>
  <properties>
    <project.build.sourceEncoding>UTF-8</project.build.sourceEncoding>
    <maven.compiler.release>17</maven.compiler.release>
  </properties>
  <dependencies>
    <dependency>
      <groupId>$group</groupId>
      <artifactId>$artifact</artifactId>
      <version>$version</version>
    </dependency>
  </dependencies>
  <build>
    <plugins>
      <!-- The versions Debian packages, so that the build runs offline. -->
      <plugin><groupId>org.apache.maven.plugins</groupId><artifactId>maven-resources-plugin</artifactId><version>3.3.0</version></plugin>
      <plugin><groupId>org.apache.maven.plugins</groupId><artifactId>maven-compiler-plugin</artifactId><version>3.10.1</version></plugin>
      <plugin><groupId>org.apache.maven.plugins</groupId><artifactId>maven-dependency-plugin</artifactId><version>3.5.0</version></plugin>
    </plugins>
  </build>
</project>
POM
settings=(-s "$(dirname "$readme")/tools/maven-offline.xml" -Dmaven.repo.local="$repo")
cd "$app"
mvnlog=$work/mvn.log
if ! mvn -B "${settings[@]}" compile dependency:build-classpath -Dmdep.outputFile=cp.txt \
     >"$mvnlog" 2>&1; then
  tail -n 40 "$mvnlog"; fail "mvn could not build the consumer project"; exit 1
fi
for c in sources javadoc; do
  if ! mvn -B "${settings[@]}" dependency:copy -Dartifact="$group:$artifact:$version:jar:$c" \
       -DoutputDirectory=got >>"$mvnlog" 2>&1; then
    tail -n 40 "$mvnlog"; fail "mvn could not fetch the $c jar"; exit 1
  fi
done
if grep -E '\[WARNING\].*(POM for|invalid|checksum)' "$mvnlog"; then fail "Maven warned about the artifact"; fi
grep -q "$dir/$artifact-$version.jar" cp.txt || fail "Maven's class path does not name the installed jar: $(cat cp.txt)"
for c in sources javadoc; do
  cmp -s "got/$artifact-$version-$c.jar" "$dir/$artifact-$version-$c.jar" || fail "Maven did not resolve the $c jar"
done
out=$(env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache" \
  java -cp "target/classes:$(cat cp.txt)" Hello 2>&1 </dev/null) || fail "the consumer program failed: $out"
grep -q "^Saved a 320x240 window to hello.bmp$" <<<"$out" || fail "the consumer program printed: $out"
[ $status -eq 0 ] && echo "maven-check: a Maven project built offline against $group:$artifact:$version and ran"
exit $status
