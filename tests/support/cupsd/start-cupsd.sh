#!/usr/bin/env bash
# Starts a private cupsd for the test run: its own folder, a domain socket, and a
# ServerBin that links the system's filters and backends plus a capture backend.
# Usage: start-cupsd.sh DIR
set -euo pipefail

dir=$1
here=$(cd "$(dirname "$0")" && pwd)
cupsbin=/usr/lib/cups

if [ -f "$dir/cupsd.pid" ] && kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
  kill "$(cat "$dir/cupsd.pid")" || true
  sleep 0.5
fi
rm -rf "$dir"
mkdir -p "$dir"/{conf/ppd,conf/ssl,spool/tmp,cache,state/certs,log,bin/backend,capture}
chmod 0755 "$dir" "$dir/bin" "$dir/bin/backend"
# The capture backend runs as lp and writes each job here.
chmod 0777 "$dir/capture"
chmod 1777 "$dir/spool/tmp"

for sub in "$cupsbin"/*; do
  name=$(basename "$sub")
  [ "$name" = backend ] && continue
  ln -s "$sub" "$dir/bin/$name"
done
for b in "$cupsbin"/backend/*; do
  ln -s "$b" "$dir/bin/backend/$(basename "$b")"
done
install -m 0755 "$here/capture" "$dir/bin/backend/capture"

cat > "$dir/conf/cupsd.conf" <<CONF
LogLevel debug
Listen $dir/cups.sock
Browsing No
WebInterface No
DefaultAuthType Basic
MaxLogSize 0
# The bench holds a thousand pending jobs on one queue.
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cat > "$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
ServerBin $dir/bin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root lpadmin
Sandboxing relaxed
CONF
chmod 0644 "$dir/conf/cupsd.conf" "$dir/conf/cups-files.conf"

/usr/sbin/cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
  > "$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"

for _ in $(seq 1 100); do
  if CUPS_SERVER="$dir/cups.sock" lpstat -r 2>/dev/null | grep -q "is running"; then
    echo "private cupsd running (pid $(cat "$dir/cupsd.pid")) on $dir/cups.sock"
    exit 0
  fi
  sleep 0.1
done
echo "private cupsd did not start; its log follows" >&2
cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
exit 1
