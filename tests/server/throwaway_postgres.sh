#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# Runs a command beside a PostgreSQL 15 of its own: a cluster made in a
# temporary folder, listening on a free loopback port, removed when the
# command ends. The command finds it in TALLOWICK_TEST_POSTGRES, and may
# stop and start it with the commands in TALLOWICK_TEST_POSTGRES_STOP and
# TALLOWICK_TEST_POSTGRES_START. initdb refuses root: as root, the cluster
# is the postgres user's.
#   tests/server/throwaway_postgres.sh COMMAND [ARGUMENTS...]
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
if [[ ! -x $bin/initdb ]]; then
    echo "throwaway_postgres: no PostgreSQL 15 in $bin (apt install postgresql-15)" >&2
    exit 1
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/tallowick-postgres.XXXXXX")
chmod 755 "$folder"
as_owner=()
if [[ $(id -u) -eq 0 ]]; then
    chown postgres "$folder"
    as_owner=(runuser -u postgres --)
fi
port=$("$(dirname "$0")/../../scripts/free-port")
pg_ctl=("${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -w -l "$folder/log")
start=("${pg_ctl[@]}" -o "-c listen_addresses=127.0.0.1 -p $port -k $folder" start)
cleanup() {
    "${pg_ctl[@]}" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$folder"
}
trap cleanup EXIT
"${as_owner[@]}" "$bin/initdb" -D "$folder/data" -A trust -U pool -N >"$folder/initdb.log" 2>&1 ||
    { cat "$folder/initdb.log" >&2; exit 1; }
"${start[@]}" >/dev/null || { cat "$folder/log" >&2; exit 1; }
"${as_owner[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U pool pool
export TALLOWICK_TEST_POSTGRES="postgresql://pool@127.0.0.1:$port/pool"
# Two commands a test may run to stop it and start it again.
{ printf '#!/bin/sh\nexec'; printf ' %q' "${start[@]}"; printf '\n'; } >"$folder/start"
{ printf '#!/bin/sh\nexec'; printf ' %q' "${pg_ctl[@]}" -m fast stop; printf '\n'; } >"$folder/stop"
chmod 755 "$folder/start" "$folder/stop"
export TALLOWICK_TEST_POSTGRES_STOP="$folder/stop"
export TALLOWICK_TEST_POSTGRES_START="$folder/start"
status=0
"$@" || status=$?
exit "$status"
