#!/usr/bin/env bash
# Serves what a simulated site manager keeps as the box's web server does:
#
#   ServeSiteManager.sh FOLDER ROOT ADDRESS SITEBOX [OWNER]
#
# FOLDER is the device's state folder (files.info and file-PATH.bin); ROOT
# becomes the box's layout: the web root in www, the configuration in conf
# ("../conf/NAME" of a push), the box's programs in bin (stand-ins that run
# SITEBOX, devsim-sitebox) and the update pipes in tmp/pipe. The server pages
# run in www/cgi and reach these as "../../conf", "../../bin" and
# "../../tmp/pipe". php-cli's server then serves www on ADDRESS port 80 only
# (for as long as process OWNER, devsim, lives);
# the writer of the pipes runs beside it. devsim runs this script ("ostrevin
# serve N"); the server ends with devsim, or at the next "serve" or "state".
set -euo pipefail

if [ $# -ne 4 ] && [ $# -ne 5 ]; then
    echo "usage: $0 FOLDER ROOT ADDRESS SITEBOX [OWNER]" >&2
    exit 2
fi
folder="$1" root="$2" address="$3" sitebox="$4" owner="${5:-}"

if [ ! -f "$folder/files.info" ]; then
    echo "ServeSiteManager: $folder holds no files.info: nothing was pushed" >&2
    exit 1
fi

rm -rf "$root/www" "$root/conf" "$root/bin" "$root/tmp"
mkdir -p "$root/www" "$root/conf" "$root/bin" "$root/tmp/pipe"
# Each open page makes its own pipe there, as the web server's user.
chmod 0777 "$root/tmp/pipe"

# A stored file's name is its path with every character other than letters,
# digits, ".", "-" and "_" made "_", cut to 100 characters. Only a plain file
# that lies in the folder itself, links followed, is served: a link kept there
# could lead to any file of this computer.
kept_folder=$(realpath -e -- "$folder")
while read -r size md5 path; do
    case "$path" in
        ../conf/*)
            name="${path#../conf/}"
            case "$name" in */*|.*|"") echo "ServeSiteManager: refused path $path" >&2; continue ;; esac
            target="$root/conf/$name" ;;
        /*|..|../*|*/..|*/../*|"")
            echo "ServeSiteManager: refused path $path" >&2; continue ;;
        *)
            target="$root/www/$path" ;;
    esac
    kept=$(printf '%s' "$path" | tr -c 'A-Za-z0-9._-' '_' | cut -c1-100)
    if [ ! -f "$folder/file-$kept.bin" ]; then
        echo "ServeSiteManager: $path is listed but not kept" >&2
        continue
    fi
    source=$(realpath -e -- "$folder/file-$kept.bin")
    if [ -L "$folder/file-$kept.bin" ] || [ "$source" != "$kept_folder/file-$kept.bin" ]; then
        echo "ServeSiteManager: refused $path: its kept file is a link" >&2
        continue
    fi
    mkdir -p "$(dirname "$target")"
    cp -- "$source" "$target"
done < "$folder/files.info"

# The stand-ins pass the server page's argument vector on unchanged.
for program in tcpclient php_interface; do
    printf '#!/bin/sh\nexec %q --root %q %s "$@"\n' "$sitebox" "$root" "$program" > "$root/bin/$program"
    chmod 0755 "$root/bin/$program"
done

# php-cli's workers outlive their master: this script stays as the head of
# the process group (devsim starts it in one of its own) and takes the whole
# group down when it is told to end; the writer tells it when OWNER is gone.
trap 'trap - TERM EXIT; kill -TERM 0 2>/dev/null' TERM INT EXIT

"$sitebox" --root "$root" writer $owner 2>>"$root/writer.log" &

# Workers let the held-open update streams and the reads run side by side.
# The address may still be held by the connections of a server just ended
# (TIME_WAIT): php then stops at once, and is started again, for up to 60 s.
for attempt in $(seq 120); do
    : > "$root/server.log"
    PHP_CLI_SERVER_WORKERS=8 php -S "$address:80" -t "$root/www" >>"$root/server.log" 2>&1 &
    server=$!
    until grep -q "started" "$root/server.log" || ! kill -0 "$server" 2>/dev/null; do
        sleep 0.05
    done
    if kill -0 "$server" 2>/dev/null; then
        wait "$server"
        exit 0
    fi
    echo "ServeSiteManager: $(tail -1 "$root/server.log")" >&2
    sleep 0.5
done
echo "ServeSiteManager: no server on $address:80" >&2
exit 1
