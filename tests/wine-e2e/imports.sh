#!/usr/bin/env bash
# The program file needs no DLL beyond Windows' own: it is linked statically,
# so a user copies one .exe and it starts. Lists its imports with objdump -p
# and fails on any DLL outside this list:
#   KERNEL32  files, memory, processes: the base of every program
#   USER32    windows, messages, the message box
#   GDI32     drawing the pictures and the text, fonts, the window's icon
#   COMCTL32  the common controls 6 (visual styles) and window subclassing
#   UxTheme   the visual style's parts for what the form paints itself (the
#             speed button), which has no common control to draw it
#   ADVAPI32  the security descriptors the save keeps on a replaced map
#   OLEACC    the screen readers' objects (MSAA): the standard object of each
#             window, which the program's own objects extend, and handing
#             them to a screen reader in answer to WM_GETOBJECT
#   ole32     COM, through which a screen reader in another process calls
#             those objects
#   OLEAUT32  the strings and variants that MSAA's calls pass
# The last three the program loads itself when a screen reader first asks,
# so objdump does not list them; the names of the DLLs that it loads (and
# looks up, as user32 for the newer functions) are read from its own strings,
# in UTF-16 as the wide functions take them, and in ANSI too.
#   msvcrt    the C runtime that every Windows since XP ships; mingw-w64's
#             default (ucrtbase and its api-ms-win-crt-* forwarders are
#             Windows' own too, from Windows 10 on, for a ucrt toolchain)
# Usage: imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 program=$2
allowed='^(KERNEL32|USER32|GDI32|COMCTL32|UxTheme|ADVAPI32|OLEACC|ole32|OLEAUT32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\.dll$'
imports=$( {
    "$objdump" -p "$program" | awk '/DLL Name:/ { print $3 }'
    strings -n 5 "$program" | grep -iE '^[a-z0-9_.-]+\.dll$'
    strings -n 5 -e l "$program" | grep -iE '^[a-z0-9_.-]+\.dll$' | while read -r name; do
        # Narrow text that ends just before a wide name lends it one letter:
        # its last letter and its terminating zero read as one UTF-16 letter
        # ("CoInitializeEx" then L"ole32.dll" reads "xole32.dll").
        if ! grep -qiE "$allowed" <<<"$name" && grep -qiE "$allowed" <<<"${name:1}"; then
            name=${name:1}
        fi
        echo "$name"
    done
} | sort -fu)
[[ -n $imports ]] || { echo "FAIL: objdump listed no imports of $program" >&2; exit 1; }
foreign=$(grep -viE "$allowed" <<<"$imports" || true)
[[ -z $foreign ]] || { echo "FAIL: $program needs DLLs that Windows does not ship: $foreign" >&2; exit 1; }
echo "imports: only Windows' own DLLs:" $imports
