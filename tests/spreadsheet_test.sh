#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tallowick authors
#
# SPDX-License-Identifier: MIT

# The diary's file in a real spreadsheet, LibreOffice Calc without a
# display: the file the program saves opens into its four columns, and what
# Calc with Russian settings saves back (";", windows-1251) the companion
# reads with the same sums. Calc runs on a profile of its own, never the
# user's.
#   spreadsheet_test.sh SOFFICE COMPANION DIARY_FILE_WRITER
set -euo pipefail
soffice=$1 companion=$2 writer=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$writer" "$work/diary.csv"

# A profile whose locale is ru-RU, as a Russian player's Calc has.
profile() {
    mkdir -p "$work/$1/user"
    if [[ $2 == ru-RU ]]; then
        cat >"$work/$1/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>ru-RU</value></prop></item>
</oor:items>
XCU
    fi
    echo "file://$work/$1"
}

# Opened as a player's import box does with ";" ticked (59), quotes (34),
# UTF-8 (76), and written out with tabs between the cells it made.
calc() {
    local installation=$1 out=$2 options=$3
    HOME=$work "$soffice" "-env:UserInstallation=$installation" --headless --norestore \
        --infilter="CSV:59,34,76,1" --convert-to "csv:Text - txt - csv (StarCalc):$options" \
        --outdir "$work/$out" "$work/diary.csv" >"$work/$out.log" 2>&1 || {
        cat "$work/$out.log" >&2
        exit 1
    }
}

calc "$(profile plain en-US)" cells 9,34,76,1
expected=$'дата\tминут\tмобов\tсобрано\n2026-12-14\t120\t4800\t12\n2026-12-15\t120\t4800\t11\n\t\t4800\t12'
cells=$(tr -d '"\r' <"$work/cells/diary.csv")
if [[ $cells != "$expected" ]]; then
    echo "Calc opened the diary into other cells:" >&2
    printf '%s\n' "$cells" >&2
    exit 1
fi

# Saved back with ";" in windows-1251 (34), as Calc does for a Russian player.
calc "$(profile russian ru-RU)" back 59,34,34,1
if iconv -f utf-8 -t utf-8 "$work/back/diary.csv" >/dev/null 2>&1; then
    echo "Calc saved the file in UTF-8, not windows-1251: the test no longer tries the reader's other encoding" >&2
    exit 1
fi
# Worked out apart: 14400 mobs and 35 materials over three evenings, two of
# them 120 minutes with 9600 mobs, 40,0 a minute.
line=$("$companion" --decimal-separator , --diary "$work/back/diary.csv" 41 | sed -n 1p)
if [[ $line != "дневник: вечеров 3 | минут 240 | мобов 14400 | собрано 35 | мобов в минуту 40,0" ]]; then
    echo "the file Calc saved back reads as: $line" >&2
    exit 1
fi
echo "spreadsheet: Calc opens the diary into its columns, and its file saved back reads the same"
