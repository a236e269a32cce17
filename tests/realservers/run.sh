#!/usr/bin/env bash
# Runs nodix -D and -U against servers nobody on this project wrote, inside a
# private network namespace: nginx serves the downloads, busboy (under
# Node.js) and PHP's built-in server parse the uploads. Each line of the case
# table below is one run of the real binary; each prints one PASS or FAIL line.
# Needs root (unshare, mount, port 80) and the Debian packages nginx, nodejs,
# node-busboy and php-cli.
#
# Usage: tests/realservers/run.sh BUILD_DIR/nodix
set -euo pipefail

# One case a line: command | server | name | expected outcome ("ok" or the
# code nodix prints). Downloads come from nginx on the download host; the
# server of an upload is the program behind the upload host for that case.
readonly CASES='
download | nginx  | plain.graph          | ok
download | nginx  | my town.graph        | ok
download | nginx  | 100%.graph           | ok
download | nginx  | карта.graph          | ok
download | nginx  | chunked.graph        | ok
download | nginx  | proxied.graph        | ok
download | nginx  | negotiated.graph     | ok
download | nginx  | precompressed.graph  | -10
download | nginx  | missing.graph        | 404
upload   | busboy | plain.graph          | ok
upload   | busboy | my town.graph        | ok
upload   | busboy | карта.graph          | ok
upload   | busboy | it'"'"'s.graph       | ok
upload   | php    | plain.graph          | ok
upload   | php    | my town.graph        | ok
upload   | php    | карта.graph          | ok
upload   | php    | it'"'"'s.graph       | ok
'

# Where each server listens; all inside the namespace's own loopback.
readonly NGINX_ADDRESS=127.0.0.1 BUSBOY_ADDRESS=127.0.0.2 PHP_ADDRESS=127.0.0.3

# Answers 200 when the form holds exactly one part and it is a file, and
# writes the field name, file name and bytes it parsed into $OUT.
readonly BUSBOY_SERVER='
const http = require("http"), fs = require("fs"), busboy = require("busboy");
http.createServer((request, response) => {
  const parts = [];
  // Browsers send UTF-8 file names as raw bytes inside the quotes.
  const form = busboy({ headers: request.headers, defParamCharset: "utf8" });
  form.on("field", (name) => parts.push({ name }));
  form.on("file", (name, stream, info) => {
    const chunks = [];
    stream.on("data", (chunk) => chunks.push(chunk));
    stream.on("close", () => parts.push({ name, filename: info.filename, bytes: Buffer.concat(chunks) }));
  });
  form.on("close", () => {
    const ok = parts.length === 1 && parts[0].bytes !== undefined;
    if (ok) {
      fs.writeFileSync(process.env.OUT + "/field", parts[0].name);
      fs.writeFileSync(process.env.OUT + "/filename", parts[0].filename);
      fs.writeFileSync(process.env.OUT + "/bytes", parts[0].bytes);
    }
    response.writeHead(ok ? 200 : 400).end();
  });
  form.on("error", () => response.writeHead(400).end());
  request.pipe(form);
}).listen(80, process.env.ADDRESS);
'

readonly PHP_SERVER='<?php
$out = getenv("OUT");
if (count($_FILES) !== 1 || count($_POST) !== 0) { http_response_code(400); exit; }
foreach ($_FILES as $field => $file) {
  if ($file["error"] !== UPLOAD_ERR_OK) { http_response_code(400); exit; }
  file_put_contents("$out/field", $field);
  file_put_contents("$out/filename", $file["name"]);
  copy($file["tmp_name"], "$out/bytes");
}
'

nginx_config() {  # $1: scratch directory
  cat <<EOF
daemon off;
user root;
pid $1/nginx.pid;
error_log $1/nginx-error.log;
events { worker_connections 64; }
http {
  default_type application/octet-stream;
  log_format cases "\$uri \$status \$sent_http_transfer_encoding \$sent_http_content_encoding";
  access_log $1/nginx-access.log cases;
  client_body_temp_path $1/nginx-body;
  proxy_temp_path $1/nginx-proxy;
  fastcgi_temp_path $1/nginx-fastcgi;
  uwsgi_temp_path $1/nginx-uwsgi;
  scgi_temp_path $1/nginx-scgi;
  server {
    listen $NGINX_ADDRESS:80;
    root $1/www;
    # A body filter drops the length, so nginx answers in chunked coding.
    location = /graph/chunked.graph {
      sub_filter_types *;
      sub_filter "no such text" "";
    }
    location = /graph/proxied.graph {
      proxy_pass http://$NGINX_ADDRESS:8080/graph/plain.graph;
    }
    # Only a client that accepts gzip gets the compressed copy.
    location = /graph/negotiated.graph { gzip_static on; }
    # The compressed copy whatever the client asked for.
    location = /graph/precompressed.graph { gzip_static always; }
  }
  server {
    listen $NGINX_ADDRESS:8080;
    root $1/www;
    sub_filter_types *;
    sub_filter "no such text" "";
  }
}
EOF
}

wait_for_port() {  # $1: address; gives up after about 10 seconds
  for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/$1/80") 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "real servers: nothing listens on $1:80" >&2
  return 1
}

# Runs one case in a fresh directory; prints why it failed, nothing on success.
run_case() {  # $1 command, $2 server, $3 name, $4 expected
  local work="$scratch/work" out="$scratch/out" hosts_line upload_address result status
  rm -rf "$work" "$out" && mkdir -p "$work" "$out"
  case "$2" in busboy) upload_address=$BUSBOY_ADDRESS ;; *) upload_address=$PHP_ADDRESS ;; esac
  # The hosts file is bind-mounted over /etc/hosts: rewrite it in place.
  printf '%s localhost %s\n%s %s\n' "$NGINX_ADDRESS" "$download_host" \
    "$upload_address" "$upload_host" > "$scratch/hosts"
  if [ "$1" = download ]; then
    [ "$4" = ok ] || printf 'old contents' > "$work/$3"
    status=0
    result=$(cd "$work" && echo y | "$nodix" -D "$3") || status=$?
    if [ "$4" = ok ]; then
      [ "$status" = 0 ] || { echo "exit $status: $result"; return; }
      cmp -s "$work/$3" "$scratch/www/graph/plain.graph" || echo "saved bytes differ"
    else
      [ "$status" = 254 ] || { echo "exit $status instead of 254"; return; }
      [[ "$result" == *"... ($4)."* ]] || echo "no code ($4) in: $result"
      [ "$(cat "$work/$3")" = "old contents" ] || echo "the old file changed"
    fi
    [ "$(ls -A "$work" | wc -l)" = 1 ] || echo "files left: $(ls -A "$work")"
  else
    cp "$scratch/www/graph/plain.graph" "$work/$3"
    status=0
    result=$(cd "$work" && "$nodix" -U "$3") || status=$?
    [ "$status" = 0 ] || { echo "exit $status: $result"; return; }
    [ "$(cat "$out/field" 2>/dev/null)" = file ] || echo "field name '$(cat "$out/field" 2>/dev/null)'"
    [ "$(cat "$out/filename" 2>/dev/null)" = "$3" ] ||
      echo "file name '$(cat "$out/filename" 2>/dev/null)'"
    cmp -s "$out/bytes" "$work/$3" || echo "received bytes differ"
  fi
}

# The part that runs inside the namespace.
inside() {
  ip link set lo up
  mount --bind "$scratch/hosts" /etc/hosts
  nginx -e "$scratch/nginx-error.log" -c "$scratch/nginx.conf" -p "$scratch" &
  nginx_pid=$!
  OUT="$scratch/out" ADDRESS=$BUSBOY_ADDRESS NODE_PATH=/usr/share/nodejs \
    node -e "$BUSBOY_SERVER" > "$scratch/busboy.log" 2>&1 &
  busboy_pid=$!
  OUT="$scratch/out" php -S "$PHP_ADDRESS:80" "$scratch/upload.php" > "$scratch/php.log" 2>&1 &
  php_pid=$!
  trap 'kill $nginx_pid $busboy_pid $php_pid 2>/dev/null; wait' EXIT
  wait_for_port $NGINX_ADDRESS && wait_for_port $BUSBOY_ADDRESS && wait_for_port $PHP_ADDRESS

  local passed=0 failed=0 command server name expected why
  while IFS='|' read -r command server name expected; do
    command=$(echo $command) server=$(echo $server) expected=$(echo $expected)
    name=$(echo "$name" | sed 's/^ *//; s/ *$//')
    [ -n "$command" ] || continue
    why=$(run_case "$command" "$server" "$name" "$expected")
    if [ -z "$why" ]; then
      passed=$((passed + 1))
      echo "PASS $command $server '$name' ($expected)"
    else
      failed=$((failed + 1))
      echo "FAIL $command $server '$name' ($expected): $(echo $why)"
    fi
  done <<< "$CASES"

  # The cases meant to show chunked and compressed answers did get them.
  grep -q '/graph/chunked.graph 200 chunked' "$scratch/nginx-access.log" ||
    { failed=$((failed + 1)); echo "FAIL nginx sent chunked.graph unchunked"; }
  grep -q '/graph/proxied.graph 200 chunked' "$scratch/nginx-access.log" ||
    { failed=$((failed + 1)); echo "FAIL nginx sent proxied.graph unchunked"; }
  grep -q '/graph/precompressed.graph 200 - gzip' "$scratch/nginx-access.log" ||
    { failed=$((failed + 1)); echo "FAIL nginx sent precompressed.graph without gzip"; }
  echo "real servers: $passed passed, $failed failed"
  [ "$failed" = 0 ]
}

if [ "${1:-}" = --inside ]; then
  scratch=$2 nodix=$3 download_host=$4 upload_host=$5
  inside
  exit
fi

nodix=$(realpath "${1:?usage: tests/realservers/run.sh BUILD_DIR/nodix}")
config="$(dirname "$nodix")/generated/app/build_config.h"
host_of() { sed -n "s/^#define $1 \"\\(.*\\)\"\$/\\1/p" "$config"; }
download_host=$(host_of NODIX_DOWNLOAD_HOST)
upload_host=$(host_of NODIX_UPLOAD_HOST)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A consistent graph, made by nodix itself from the bundled example.
cp "$(dirname "$0")/../../examples/consistent.pwf" "$scratch/"
(cd "$scratch" && "$nodix" -C consistent.pwf > /dev/null)
mkdir -p "$scratch/www/graph"
for name in plain.graph 'my town.graph' '100%.graph' карта.graph chunked.graph \
            negotiated.graph precompressed.graph; do
  cp "$scratch/consistent.graph" "$scratch/www/graph/$name"
done
gzip -k "$scratch/www/graph/negotiated.graph" "$scratch/www/graph/precompressed.graph"
nginx_config "$scratch" > "$scratch/nginx.conf"
printf '%s' "$PHP_SERVER" > "$scratch/upload.php"
touch "$scratch/hosts"

unshare --net --mount "$0" --inside "$scratch" "$nodix" "$download_host" "$upload_host"
