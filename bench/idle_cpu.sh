#!/bin/sh
# Whole-process CPU use of the tool while it waits on a screen: runs it in an 80x25 tmux pane
# for N seconds with no key pressed and reads its CPU time from /proc/<pid>/stat.
#
#   bench/idle_cpu.sh [seconds] [program]
#
# seconds defaults to 10; program defaults to the tarv of the build tree (BUILD, default
# build), started in a temporary directory with a key file, so it waits on its selection
# screen. Prints the CPU time used and its share of the wall time.
set -eu
seconds=${1:-10}
top=$(cd "$(dirname "$0")/.." && pwd)
program=${2:-$top/${BUILD:-build}/tarv}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 1; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

dir=$(mktemp -d)
S="tmux -S $dir/tmux.sock"
cleanup() { $S kill-server 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT INT TERM

i=1
while [ $i -le 17 ]; do printf '1,%d\r\n' $i; i=$((i + 1)); done > "$dir/plv_key.dat"

$S -f /dev/null new-session -d -s idle -x 80 -y 25 "cd '$dir' && exec '$program'"
sleep 1  # start-up and the first frame are not idle time
pid=$($S display -p -t idle '#{pane_pid}')
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)

before=$(ticks)
sleep "$seconds"
after=$(ticks)
[ -d "/proc/$pid" ] || { echo "the program ended during the measurement" >&2; exit 1; }

awk -v used=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {
  printf "idle for %d s: %.2f s of CPU, %.3f%%\n", s, used / hz, 100 * used / hz / s }'
