#!/usr/bin/env bash
# start|stop STATE: a throwaway PostgreSQL cluster in a fresh temporary folder, on a free local port,
# for the server's tests. STATE/url names it for them; STATE/folder is where it lives.
set -euo pipefail

action=$1
state=$2
bin=${TWINTILT_POSTGRES_BIN:-/usr/lib/postgresql/15/bin}

# initdb refuses root: the cluster then belongs to an unprivileged user.
as_owner=()
if [[ $(id -u) -eq 0 ]]; then
    as_owner=(runuser -u nobody --)
fi

stop() {
    if [[ -f $state/folder ]]; then
        local folder
        folder=$(cat "$state/folder")
        "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
        rm -rf "$folder"
    fi
    rm -rf "$state"
}

case $action in
start)
    stop
    mkdir -p "$state"
    folder=$(mktemp -d /tmp/twintilt-postgres.XXXXXX)
    echo "$folder" >"$state/folder"
    if [[ ${#as_owner[@]} -gt 0 ]]; then
        chown nobody "$folder"
    fi
    if ! "${as_owner[@]}" "$bin/initdb" -D "$folder/data" -A trust -U twintilt --no-sync >"$folder/initdb.log" 2>&1; then
        cat "$folder/initdb.log" >&2
        exit 1
    fi
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
        -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null; then
        cat "$folder/server.log" >&2
        exit 1
    fi
    echo "postgresql://twintilt@127.0.0.1:$port/postgres" >"$state/url"
    echo "PostgreSQL for the tests on port $port"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop STATE" >&2
    exit 2
    ;;
esac
