#!/usr/bin/env bash
# Kills backups and restores at random moments, many times. After each kill the data directory
# must open and pass SQLite's integrity check, holding either the data it had or the restored
# data, and the backup's chosen name holds a complete archive or nothing.
# Usage: maintenance_kill.sh PELMAR WORK [ROUNDS]
set -euo pipefail
pelmar=$1
work=$2
rounds=${3:-15}
command -v sqlite3 > /dev/null && command -v python3 > /dev/null && command -v unzip > /dev/null ||
    { echo "sqlite3, python3 and unzip are needed to check the data; skipped"; exit 77; }

rm -rf "$work"
mkdir -p "$work"
dir=$work/data
db=$dir/pelmar.db
run() { "$pelmar" --data-dir "$dir" "$@"; }

run init
# Enough data that a backup and a restore take a while, and a mark of which data is in place.
sqlite3 "$db" "CREATE TABLE filler(data BLOB);
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
    INSERT INTO filler SELECT randomblob(8192) FROM n;
    CREATE TABLE mark(side TEXT); INSERT INTO mark VALUES ('restored');"
run backup "$work/restored.zip" > /dev/null

# The integrity check and which data is in place. The indexes on folded case need the
# program's casefold(); Python's is the same for the ASCII text here.
integrity_and_mark() {
    python3 - "$db" << 'PYTHON'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.create_function("casefold", 1, lambda s: s.casefold() if isinstance(s, str) else s,
                   deterministic=True)
print(db.execute("PRAGMA integrity_check").fetchone()[0],
      db.execute("SELECT side FROM mark").fetchone()[0])
PYTHON
}

check() {
    local found
    found=$(integrity_and_mark)
    if [[ $found != "ok current" && $found != "ok restored" ]]; then
        echo "round $1, killed $2: integrity and data '$found'" >&2
        exit 1
    fi
    if [[ -e $work/killed.zip ]] && ! unzip -tq "$work/killed.zip" > /dev/null; then
        echo "round $1: a killed backup left a broken archive under its name" >&2
        exit 1
    fi
}

# Kills the command after a random time of up to the given milliseconds (a backup of this data
# takes about 0.8 s here, a restore about 0.2 s).
kill_after() {
    local limit=$1
    shift
    "$pelmar" --data-dir "$dir" "$@" > /dev/null 2>&1 &
    local pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % limit)))"
    kill -9 "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
}

for ((round = 1; round <= rounds; ++round)); do
    sqlite3 "$db" "UPDATE mark SET side = 'current'"
    rm -f "$work/killed.zip"
    kill_after 900 backup "$work/killed.zip"
    check "$round" backup
    kill_after 250 restore "$work/restored.zip"
    check "$round" restore
done
leftovers=$(find "$work" -maxdepth 2 -name '.pelmar-*' | wc -l)
echo "$rounds rounds of killed backups and restores left the data whole" \
    "($leftovers work folders of killed runs left)"
