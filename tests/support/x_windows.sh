# Sourced by the tests that drive windows under Xvfb with xdotool.

# Waits for a visible window whose title matches and prints its id. Titles
# are matched whole: each window shows its own caption and nothing added.
window_named() {
  local id
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
