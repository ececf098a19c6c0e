#!/bin/sh
# Both programs print the version CMake sets, on standard output, with exit
# status 0 and without a display or any file.
# Usage: version_option.sh VERSION PROGRAM...
set -u
version=$1; shift
status=0
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
for program in "$@"; do
  name=$(basename "$program")
  out=$(cd "$empty" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version 2>"$empty/err")
  code=$?
  if [ $code -ne 0 ] || [ "$out" != "$name $version" ] || [ -s "$empty/err" ]; then
    echo "FAIL: $name --version: exit $code, stdout '$out', stderr '$(cat "$empty/err")'"
    status=1
  fi
  rm -f "$empty/err"
  [ -z "$(ls -A "$empty")" ] || { echo "FAIL: $name --version wrote files"; status=1; }
done
exit $status
