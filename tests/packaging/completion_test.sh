#!/bin/bash
# The bash completions of vx2200ctl and vx2200store, sourced as bash-completion
# sources them, against a program folder whose address book holds "Demo DVR":
# each case completes the last word of a command line.
#
#   completion_test.sh SOURCE_DIR VX2200CTL_DIR VX2200STORE_DIR
set -u
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config/Varnel" "$tmp/prog/Data"
printf '[Setting]\nProgDir=%s/prog/\n' "$tmp" >"$tmp/config/Varnel/VX2200NET.conf"
sh "$src/scripts/write-entry.sh" "$tmp/prog/Data/entry.txt" "Demo DVR" 127.0.0.1 8001
export XDG_CONFIG_HOME="$tmp/config" PATH="$2:$3:$PATH"
. "$src/packaging/completion/vx2200ctl"
. "$src/packaging/completion/vx2200store"

failed=0
# expect EXPECTED WORD...: the sorted completions, one a line.
expect() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    "_$1"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort)
    expected=$(printf '%b' "$expected" | sed '/^$/d' | LC_ALL=C sort)
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $*: expected [$expected], got [$got]"
        failed=1
    fi
}

expect 'diff\nhistory\nnames\nsweep\n@Demo\\ DVR' vx2200ctl ''
expect '@Demo\\ DVR' vx2200ctl '@D'
expect '@Demo\\ DVR' vx2200ctl '@Demo\ D'
expect 'sweep' vx2200ctl 'sw'
expect 'status' vx2200ctl '@Demo\ DVR' 'st'
expect 'set\nset-clock\nset-timer' vx2200ctl 127.0.0.1 8001 'set'
expect 'RC\nRD\nRI\nRQ' vx2200ctl 127.0.0.1 8001 get 'R'
expect 'RC\nRD\nRI\nRQ' vx2200ctl '@Demo\ DVR' set 'r'
expect 'BTPL\nBTPO\nBTPF\nBTPS' vx2200ctl 127.0.0.1 8001 key 'BTP'
expect 'failure' vx2200ctl 127.0.0.1 8001 log 'f'
expect '--json' vx2200ctl 127.0.0.1 8001 status '--j'
expect '' vx2200ctl 127.0.0.1 8001 set '--j'
expect '' vx2200ctl 127.0.0.1 '80'
expect '--jobs\n--json' vx2200ctl sweep '--j'
expect '16' vx2200ctl sweep --jobs '1'
expect 'Demo\\ DVR' vx2200ctl sweep --names 'De'
expect '--json' vx2200ctl names '--'
expect '@Demo\\ DVR' vx2200ctl history '@'
expect '--force\n--pages' vx2200ctl '@Demo\ DVR' upload f.vxs '--'
expect 'recording' vx2200ctl '@Demo\ DVR' upload f.vxs --pages 'rec'
expect 'display,time\ndisplay,timer' vx2200ctl '@Demo\ DVR' upload f.vxs --pages 'display,t'
expect 'diff' vx2200ctl 127.0.0.1 8001 'di'
expect 'delete' vx2200store 'de'
expect 'export' vx2200store 'ex'
expect '--dry-run' vx2200store import '--d'

if [ $failed -eq 0 ]; then
    echo "completion: every case completes as expected"
fi
exit $failed
