#!/bin/sh
# honorledger-cli's help as help2man reads it best, for the manual page:
# the program's --help without its list of commands, then each command's
# own --help in a section COMMANDS, under a heading "COMMAND ARGUMENTS:". Everything
# comes from the program, so the page says what the program does.
# Usage: HONORLEDGER_MAN_PROGRAM=PROGRAM help-for-man.sh --help|--version
set -eu
program=$HONORLEDGER_MAN_PROGRAM
case ${1:-} in
  --version) exec "$program" --version ;;
esac
"$program" --help | awk '/^Subcommands:/ { exit } { print }'
echo "*Commands*"
echo "Every command takes the options above before it, and -h, --help after it."
echo
for command in $("$program" --help | awk '/^Subcommands:/ { s = 1; next } s && NF { print $1 }'); do
  "$program" "$command" --help | awk -v command="$command" '
    NR == 1 { about = $0; next }
    /^Usage: / { sub(/^Usage: [^ ]* /, ""); usage = $0; print usage ":"; print "  " about; print ""; next }
    /^(Positionals|Options):$/ || /^$/ { next }
    /^  -h,--help / || /^  --help-all / { next }
    { print }
    END { print "" }'
done
