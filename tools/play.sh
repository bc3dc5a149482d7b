#!/bin/sh
# make play: the game in this terminal. Unless a game server is configured (QV_SERVER_URL, or
# server.base_url in the settings file), a local qv-server runs beside it on 127.0.0.1 with its
# database in the save folder, and stops when the game ends.
set -u
bin=${QV_BIN_DIR:-build/release}
settings="${QV_DATA_DIR:-data}/settings.ini"
if [ -n "${QV_SERVER_URL:-}" ] || grep -Eq '^[[:space:]]*server\.base_url[[:space:]]*=' "$settings" 2>/dev/null; then
  exec "$bin/qv" "$@"
fi

# The server keeps its database where the game keeps its saves.
data=""
prev=""
for arg in "$@"; do
  case "$prev" in --save-dir) data=$arg ;; esac
  case "$arg" in --save-dir=*) data=${arg#--save-dir=} ;; esac
  prev=$arg
done

portfile=$(mktemp "${TMPDIR:-/tmp}/qv-server-port.XXXXXX") || exit 1
rm -f "$portfile"
if [ -n "$data" ]; then
  "$bin/qv-server" serve --port 0 --port-file "$portfile" --log-in-data --data "$data" >/dev/null 2>&1 &
else
  "$bin/qv-server" serve --port 0 --port-file "$portfile" --log-in-data >/dev/null 2>&1 &
fi
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$portfile"
}
trap stop EXIT
trap 'exit 130' INT TERM HUP

tries=0
while [ ! -s "$portfile" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 100 ]; then
    echo "make play: qv-server did not start; see qv-server.log in the save folder" >&2
    exit 1
  fi
  sleep 0.1
  tries=$((tries + 1))
done
QV_SERVER_URL="http://127.0.0.1:$(cat "$portfile")" "$bin/qv" "$@"
