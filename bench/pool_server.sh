#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# The pool server's figures beside their anchors, all on 127.0.0.1, each
# side on the same cores as the other:
#  - GET of a pool of 50 players against Debian's nginx serving the same
#    bytes as a static file (wrk);
#  - PUTs of a player's totals on PostgreSQL against pgbench running the same
#    one-row upsert on the same database;
#  - 10 000 idle keep-alive connections held, and the memory each costs;
#  - 1 000 slow clients (slowhttptest) while a normal GET is timed.
#   bench/pool_server.sh [tallowick-pool]      (build/default/server/tallowick-pool)
# Server cores and client cores: SERVER_CORES (0) and CLIENT_CORES (1).
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/default/server/tallowick-pool}")
server_cores=${SERVER_CORES:-0}
client_cores=${CLIENT_CORES:-1}
seconds=${SECONDS_EACH:-10}
# Ten thousand connections need as many descriptors, on both sides.
ulimit -n "$(ulimit -Hn)"
work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [[ -f $work/nginx.pid ]] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
start_server() { # start_server LOG OPTIONS...: sets $url and $server
    local log=$1
    shift
    taskset -c "$server_cores" "$program" --listen 127.0.0.1:0 --threads 1 --write-rate 1000000:1000000 \
        --pool-rate 1000000:1000000 --read-seconds 600 "$@" >"$log" 2>&1 &
    server=$!
    pids+=("$server")
    for _ in $(seq 600); do grep -q "serving on" "$log" && break; sleep 0.1; done
    url=$(grep -o 'http://[^/ ]*' "$log")
}
fifty_players() { # fifty_players URL: prints the pool's address
    local made pool
    made=$(curl -sS -X POST "$1/api/pools" -d '{"title": "Шахта"}')
    pool=$(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["pool"])' "$made")
    for player in $(seq 50); do
        curl -sS -o /dev/null -X PUT "$1/api/pools/$pool/players/player$player" \
            -H "Authorization: Bearer $(printf "%040d" "$player")" \
            -d "{\"mobs\": $((9000 + player * 37)), \"collected\": $((30 + player % 7))}"
    done
    echo "$1/api/pools/$pool"
}
requests_per_second() { sed -n 's/^Requests\/sec: *\([0-9.]*\)$/\1/p'; }
open_until() { # open_until COUNT -ge|-le: until the server says so many are open, two minutes at most; sets $open
    for _ in $(seq 1200); do
        open=$(curl -sS "$url/metrics" | sed -n 's/^tallowick_pool_open_connections \([0-9]*\)$/\1/p')
        test "$open" "$2" "$1" && return 0
        sleep 0.1
    done
}

echo "== GET of a 50-player pool against nginx serving the same bytes ($seconds s each, wrk -t1 -c32)"
start_server "$work/server.log" --data "$work/sqlite"
pool=$(fifty_players "$url")
curl -sS "$pool" >"$work/pool.json"
echo "the answer: $(wc -c <"$work/pool.json") bytes"
nginx_port=$(scripts/free-port)
mkdir -p "$work/logs" "$work/html"
cp "$work/pool.json" "$work/html/pool.json"
cat >"$work/nginx.conf" <<CONF
daemon on;
pid $work/nginx.pid;
error_log $work/logs/error.log;
worker_processes 1;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path $work/body;
    server {
        listen 127.0.0.1:$nginx_port;
        root $work/html;
        default_type application/json;
    }
}
CONF
taskset -c "$server_cores" nginx -p "$work" -c "$work/nginx.conf"
ours=$(taskset -c "$client_cores" wrk -t1 -c32 -d"${seconds}s" "$pool" | requests_per_second)
theirs=$(taskset -c "$client_cores" wrk -t1 -c32 -d"${seconds}s" "http://127.0.0.1:$nginx_port/pool.json" |
    requests_per_second)
echo "tallowick-pool: $ours requests/s; nginx, static: $theirs requests/s; ratio $(python3 -c "print(round($ours / $theirs, 2))") (goal at least 0.5)"
kill "$(cat "$work/nginx.pid")"
rm -f "$work/nginx.pid"

echo "== 10 000 idle keep-alive connections"
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$server/status"; }
before=$(rss)
taskset -c "$client_cores" python3 - "$url" 10000 <<'PY' &
import socket, sys, time
host, port = sys.argv[1].removeprefix("http://").split(":")
held = []
for _ in range(int(sys.argv[2])):
    connection = socket.create_connection((host, int(port)))
    connection.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")
    held.append(connection)
for connection in held:
    assert b"200 OK" in connection.recv(4096)
print("held", flush=True)
time.sleep(3600)
PY
holder=$!
pids+=("$holder")
open_until 10001 -ge
after=$(rss)
echo "open: $open connections (the asking one among them); memory $before kB before, $after kB with them:" \
    "$(((after - before) * 1024 / 10000)) bytes a connection"
started=$(date +%s%N)
curl -sS -o /dev/null "$pool"
echo "a GET meanwhile: $((($(date +%s%N) - started) / 1000000)) ms"
kill "$holder"
# Their ends seen by the server before the next figure.
open_until 5 -le

echo "== 1 000 slow clients (slowhttptest, headers trickled) while a GET is timed (anchor 100 ms)"
taskset -c "$client_cores" slowhttptest -c 1000 -H -i 5 -r 500 -l 30 -u "$url/healthz" -p 3 \
    >"$work/slow.log" 2>&1 &
slow=$!
pids+=("$slow")
open_until 900 -ge
slowest=0
for _ in $(seq 50); do
    took=$(curl -sS -o /dev/null -w '%{time_total}' "$pool")
    slowest=$(python3 -c "print(max($slowest, $took))")
done
echo "with $open connections open: the slowest of 50 GETs took $(python3 -c "print(round($slowest * 1000, 1))") ms (anchor 100 ms)"
kill "$slow" 2>/dev/null || true
kill "$server"
wait "$server" 2>/dev/null || true

echo "== PUTs on PostgreSQL against pgbench's one-row upsert ($seconds s each, 16 clients)"
# PostgreSQL on the server's cores too: its clients on theirs.
taskset -c "$server_cores" tests/server/throwaway_postgres.sh bash -c '
    set -euo pipefail
    program=$1 server_cores=$2 client_cores=$3 seconds=$4 work=$5
    taskset -c "$server_cores" "$program" --listen 127.0.0.1:0 --write-rate 1000000:1000000 --pool-rate 1000000:1000000 \
        --database "$TALLOWICK_TEST_POSTGRES" >"$work/pg.log" 2>&1 &
    server=$!
    for _ in $(seq 600); do grep -q "serving on" "$work/pg.log" && break; sleep 0.1; done
    url=$(grep -o "http://[^/ ]*" "$work/pg.log")
    # One pool for all 16 writers, whose changes take turns on its lock;
    # then a pool each, as 16 clans writing at once.
    pools=()
    for _ in $(seq 16); do
        made=$(curl -sS -X POST "$url/api/pools" -d "{\"title\": \"Шахта\"}")
        pools+=("$(python3 -c "import json, sys; print(json.loads(sys.argv[1])[\"pool\"])" "$made")")
    done
    # Each request the next total of one of 16 players: every PUT a change.
    put_script() { # put_script POOLS...: the pool of request N is POOLS[N % count]
        local list
        list=$(printf "\"%s\", " "$@")
        cat <<LUA
wrk.method = "PUT"
local pools = { ${list%, } }
local count = 0
request = function()
    count = count + 1
    local player = count % 16
    wrk.headers["Authorization"] = "Bearer " .. string.format("%040d", player)
    return wrk.format(nil, "/api/pools/" .. pools[(count % #pools) + 1] .. "/players/p" .. player,
        nil, "{\"mobs\": " .. count .. ", \"collected\": 0}")
end
LUA
    }
    put_script "${pools[0]}" >"$work/put-one.lua"
    put_script "${pools[@]}" >"$work/put-each.lua"
    one=$(taskset -c "$client_cores" wrk -t1 -c16 -d"${seconds}s" -s "$work/put-one.lua" "$url" |
        sed -n "s/^Requests\/sec: *\([0-9.]*\)$/\1/p")
    ours=$(taskset -c "$client_cores" wrk -t1 -c16 -d"${seconds}s" -s "$work/put-each.lua" "$url" |
        sed -n "s/^Requests\/sec: *\([0-9.]*\)$/\1/p")
    statuses=$(curl -sS "$url/metrics" | grep "^tallowick_pool_requests_total")
    kill $server
    psql -q "$TALLOWICK_TEST_POSTGRES" -c "CREATE TABLE bench (pool TEXT, name TEXT, mobs BIGINT, PRIMARY KEY (pool, name))"
    cat >"$work/upsert.sql" <<SQL
\set player random(0, 15)
INSERT INTO bench VALUES ('"'"'pool'"'"', '"'"'p'"'"' || :player, 1)
    ON CONFLICT (pool, name) DO UPDATE SET mobs = bench.mobs + 1;
SQL
    theirs=$(taskset -c "$client_cores" /usr/lib/postgresql/15/bin/pgbench -n -c16 -j1 -T "$seconds" -M prepared \
        -f "$work/upsert.sql" "$TALLOWICK_TEST_POSTGRES" | sed -n "s/^tps = \([0-9.]*\) .*/\1/p")
    echo "tallowick-pool, 16 writers of one pool: $one PUTs/s, each waiting its turn on the pool"
    echo "tallowick-pool, 16 pools at once: $ours PUTs/s, each decided by the rules and written only if its pool has not moved: the pool'"'"'s row, the player'"'"'s and the history'"'"'s, with the changes of other pools decided meanwhile in one commit;"
    echo "pgbench, the one-row upsert alone: $theirs/s; ratio $(python3 -c "print(round($ours / $theirs, 2))") (goal at least 0.5)"
    echo "$statuses"
' bench "$program" "$server_cores" "$client_cores" "$seconds" "$work"
