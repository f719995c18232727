#!/bin/sh
# Makes what an operator has after copying the Windows program's folder to
# this computer, from events saved here: OUT/VX2200DB.db written the way the
# Windows program writes it, and each event's pictures in OUT/Data/NAME.
#
#   make-windows-copy.sh OUT NAME=EVENT_FOLDER...
#
# Each entry is named NAME in code page 932 (iconv; a Japanese name is stored
# as Shift_JIS) with the Windows path C:\Program Files\VX2200NET\Data\NAME in
# the same code page, in the database's fixed 131,584-byte layout (a 4-byte
# little-endian count, 255 records of a 256-byte name and a 260-byte path,
# NUL-padded, no line-end conversion). The pictures are copied under the
# names a Windows copy gives them here (UTF-8). At most 255 events, names of
# at most 200 bytes.
set -eu
[ $# -ge 2 ] || { echo "usage: make-windows-copy.sh OUT NAME=EVENT_FOLDER..." >&2; exit 64; }
out=$1
shift
[ $# -le 255 ] || { echo "make-windows-copy.sh: at most 255 events" >&2; exit 64; }
mkdir -p "$out/Data"

# TEXT SIZE: TEXT in code page 932, then NULs up to SIZE bytes.
field() {
    printf '%s' "$1" | iconv -f UTF-8 -t CP932 >"$out/.field.$$"
    n=$(wc -c <"$out/.field.$$")
    [ "$n" -lt "$2" ] || { echo "make-windows-copy.sh: $1 does not fit its field" >&2; exit 65; }
    cat "$out/.field.$$"
    head -c $(($2 - n)) /dev/zero
}

db="$out/VX2200DB.db.tmp.$$"
count=$#
{
    printf "$(printf '\\%03o' "$count")\\000\\000\\000"
    for pair in "$@"; do
        name=${pair%%=*}
        field "$name" 256
        field "C:\\Program Files\\VX2200NET\\Data\\$name" 260
    done
    head -c $(((255 - count) * 516)) /dev/zero
} >"$db"
rm -f "$out/.field.$$"
for pair in "$@"; do
    name=${pair%%=*}
    folder=${pair#*=}
    cp -R "$folder" "$out/Data/$name"
done
mv "$db" "$out/VX2200DB.db"
