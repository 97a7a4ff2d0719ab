#!/usr/bin/env bash
# The Debian package tested as a user would meet it: builds it
# (scripts/package-deb.sh, Release in build-deb/, again only what changed),
# checks it with lintian (no error; the warnings are printed) and the
# AppStream metadata with appstreamcli, installs it with apt-get, then, from
# an empty home folder: honorledger-cli --version, its manual pages, its bash
# completion, `honorledger-cli roster` (the per-user folder made), the
# desktop program started by its desktop entry's Exec line under Xvfb until
# its window shows; then removes the package and checks that none of its
# files is left and that the per-user folder is kept. Runs as root (or
# through sudo). Prints each step; the last line is the time it took.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

step() { echo "== $*"; }
fail() { echo "FAULT: $*" >&2; exit 1; }

deb=$(bash scripts/package-deb.sh | tail -n 1)
[ -f "$deb" ] || fail "scripts/package-deb.sh made no package"
step "package $deb"

step "lintian"
lintian --tag-display-limit 0 "$deb" > build-deb/lintian.txt 2>&1 || true
cat build-deb/lintian.txt
if grep -q '^E: ' build-deb/lintian.txt; then fail "lintian reports errors"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/contents"
step "appstreamcli validate --no-net"
appstreamcli validate --no-net "$work"/contents/usr/share/metainfo/*.metainfo.xml

step "apt-get install $deb"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$deb" > "$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "the package does not install"; }
dpkg -L honorledger > "$work/files"

# A new user: an empty home folder, started in it, as the menu would.
home=$work/home
mkdir -p "$home"
as_user=(env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8)

step "honorledger-cli --version"
version=$(cd "$home" && "${as_user[@]}" honorledger-cli --version)
echo "$version"
[[ $version == "honorledger-cli "* ]] || fail "honorledger-cli --version says \"$version\""

step "man -w"
man -w honorledger-cli
man -w honorledger
# Every command of the program is in its manual page.
page=$(man -w honorledger-cli)
for command in $(honorledger-cli --help | awk '/^Subcommands:/ { s = 1; next } s && NF { print $1 }'); do
  zcat "$page" | grep -q "^\.SS \"$command " || fail "the manual page lacks the command $command"
done

step "bash completion"
completion=/usr/share/bash-completion/completions/honorledger-cli
bash -c "source '$completion' && complete -p honorledger-cli" | grep -q -- "-F _honorledger_cli honorledger-cli" \
  || fail "sourcing $completion defines no completion for honorledger-cli"
# Commands, as bash would complete "honorledger-cli ro<Tab>".
got=$(cd "$home" && "${as_user[@]}" bash -c "source '$completion'; COMP_WORDS=(honorledger-cli ro); COMP_CWORD=1;
  _honorledger_cli; printf '%s\n' \"\${COMPREPLY[@]}\"" | sort | tr '\n' ' ')
[ "$got" = "roster route " ] || fail "completing \"honorledger-cli ro\" gives \"$got\""

step "honorledger-cli roster from an empty home folder"
(cd "$home" && "${as_user[@]}" honorledger-cli roster) || fail "roster ended with status $?"
[ -d "$home/.local/share/honorledger" ] || fail "no per-user folder $home/.local/share/honorledger"
cmp /usr/share/honorledger/default.sqlite "$home/.local/share/honorledger/default.sqlite" \
  || fail "the per-user folder holds no copy of the installed badge database"
got=$(cd "$home" && "${as_user[@]}" bash -c "source '$completion'; COMP_WORDS=(honorledger-cli route x 'Atlas P'); COMP_CWORD=3;
  _honorledger_cli; printf '%s\n' \"\${COMPREPLY[@]}\"")
[ "$got" = 'Atlas\ Park' ] || fail "completing a zone gives \"$got\""

step "the desktop program from its menu entry under Xvfb, in another empty home folder"
# The Exec line without its field codes (%f, %U...), which name no file here.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/honorledger.desktop | sed 's/ %[a-zA-Z]//g')
gui_home=$work/gui-home
mkdir -p "$gui_home"
cat > "$work/desktop.sh" <<EOF
cd "$gui_home"
$exec_line &
program=\$!
for i in \$(seq 1 600); do
  if xdotool search --all --onlyvisible --pid \$program --name "Honor Ledger" > /dev/null 2>&1; then
    echo "window found"; kill \$program; wait \$program || true; exit 0
  fi
  kill -0 \$program 2> /dev/null || { echo "the program ended"; exit 1; }
  sleep 0.1
done
echo "no window after 60 s"; kill \$program; exit 1
EOF
env -i PATH=/usr/bin:/bin HOME="$gui_home" LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/desktop.sh" \
  || fail "the desktop program showed no window"
cmp /usr/share/honorledger/default.sqlite "$gui_home/.local/share/honorledger/default.sqlite" \
  || fail "the desktop program made no per-user folder with the badge database"

step "dpkg -r honorledger"
$sudo dpkg -r honorledger > /dev/null
left=()
while IFS= read -r path; do
  if [ -e "$path" ] && [ ! -d "$path" ]; then left+=("$path"); fi
done < "$work/files"
[ -e /usr/share/honorledger ] && left+=(/usr/share/honorledger)
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
[ -f "$home/.local/share/honorledger/default.sqlite" ] || fail "the removal touched the per-user folder"

echo "test-deb: passed in $(( $(date +%s) - started )) s"
