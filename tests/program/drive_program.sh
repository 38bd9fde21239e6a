#!/usr/bin/env bash
# Drives the real program on a virtual display of its own, as a user on a US keyboard would:
# Russian words are typed on the Latin keys and come out Cyrillic through the program's own
# Russian layout. Covers a word-making search saved through the save dialog (compared with
# pelorin-cli's answer), a new word added in the game, a word added and saved in the
# dictionary editor, the options dialog's OK, the about box and Ctrl+Q; then, under a window
# manager (openbox), the editor kept above the main window and minimised and closed on its
# own, and a start at scale factor 2, whose main window is kept on the screen; last, games
# played to each of their ends, found in the history (Pelorin.db) and in pelorin-cli's.
#
# usage: drive_program.sh PELORIN PELORIN_CLI
# Exit status 0 on success, 77 (skipped) when no virtual display can be started, 1 on a fault.
# Until the window manager starts, windows have no frame and stand where they open, and
# nothing gives them the keyboard focus: the script does (xdotool windowfocus), as a click
# would.
set -uo pipefail
pelorin=$(realpath "$1")
cli=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/session.sh"
command -v sqlite3 >/dev/null 2>&1 || fail "sqlite3 is missing (scripts/deps.sh installs it)"

# --- the program's folder ---------------------------------------------------------------

# A small dictionary in alphabetical order; the source word ПОЛКА builds КОЛ, ЛАК, ПОЛ, ПОЛК
# and ПОЛКА, but not ПАЛ, which the game adds.
printf '%s\r\n' КОЛ ЛАК ЛОПАТА ПОЛ ПОЛК ПОЛКА СЛОН | iconv -f UTF-8 -t CP1251 >"$work/Words.txt" ||
  fail "cannot write Words.txt"

step "start the program"
(cd "$work" && exec "$pelorin") >"$tmp/pelorin.log" 2>&1 </dev/null &
app_pid=$!
window main 'Pelorin 4 - beta'
gone 'Dialog' # the splash
until_true "send.txt made at start-up" test -f "$work/send.txt"

# --- word making, saved through the save dialog ------------------------------------------

step "word making: ПОЛКА typed as gjkrf, Enter, saved as found.txt"
focus "$main"
typed 'gjkrf'
keys Return
# The tool bar's "Сохранить готовые слова" button: 125 pixels into the tool bar, which starts
# 9 pixels into the band below the menu.
menu_h=$(($(xdotool getwindowgeometry --shell "$main" | sed -n 's/^HEIGHT=//p') - 393))
click "$main" $((9 + 125 + 19)) $((menu_h + 2 + 19))
window save 'Сохранить файл'
focus "$save"
typed 'found.txt' # the file name field has the focus; the folder is the program's own
keys Return
gone 'Сохранить файл'
until_true "found.txt written" test -f "$work/found.txt"
expected=$(cd "$work" && "$cli" make полка) || fail "pelorin-cli make failed"
[ -n "$expected" ] || fail "pelorin-cli make found nothing"
saved=$(utf8 "$work/found.txt")
[ "$saved" = "$expected" ] ||
  fail "the saved list differs from pelorin-cli's answer:"$'\n'"saved: $saved"$'\n'"cli: $expected"
[ "$(tail -c 2 "$work/found.txt" | od -An -c | tr -d ' ')" = '\r\n' ] ||
  fail "found.txt does not end with CR LF"

# --- the game: a word the dictionary lacks joins it ---------------------------------------

step "game: source ПОЛКА, player's word ПАЛ (gfk), added"
focus "$main"
keys ctrl+g
typed 'gjkrf'
keys Return
typed 'gfk'
keys Return
window question 'Незнакомое слово'
focus "$question"
keys Return # "Да", the default
gone 'Незнакомое слово'
until_true "ПАЛ in Words.txt" has_line 'ПАЛ' "$work/Words.txt"
[ "$(utf8 "$work/send.txt")" = 'ПАЛ' ] || fail "send.txt is not just ПАЛ: $(utf8 "$work/send.txt")"
[ "$(utf8 "$work/Words.txt" | tr '\n' ' ')" = 'КОЛ ЛАК ЛОПАТА ПАЛ ПОЛ ПОЛК ПОЛКА СЛОН ' ] ||
  fail "Words.txt after the game: $(utf8 "$work/Words.txt" | tr '\n' ' ')"

# --- the dictionary editor: a word added and saved -----------------------------------------

step "editor: СОК (cjr) added and saved"
focus "$main"
keys ctrl+e
window editor 'Редактор словаря'
focus "$editor"
click "$editor" 340 35 # the new-word field
typed 'cjr'
keys Return # "Добавить слово", the default while the field has the focus
click "$editor" 287 316 # "Сохранить"
until_true "СОК in Words.txt" has_line 'СОК' "$work/Words.txt"
until_true "СОК in send.txt" has_line 'СОК' "$work/send.txt"
[ "$(utf8 "$work/Words.txt" | tr '\n' ' ')" = 'КОЛ ЛАК ЛОПАТА ПАЛ ПОЛ ПОЛК ПОЛКА СЛОН СОК ' ] ||
  fail "Words.txt after the editor: $(utf8 "$work/Words.txt" | tr '\n' ' ')"
click "$editor" 398 316 # "Выход"
gone 'Редактор словаря'

# --- the options dialog: OK writes the settings file -------------------------------------

step "options: OK"
focus "$main"
keys ctrl+o
window options 'Настройка'
focus "$options"
keys Return
gone 'Настройка'
until_true "Pelorin.ini written" test -f "$work/Pelorin.ini"
want=$'[Options]\r\nRVFont=-2147483640\r\nRESFont=-2147483640\r\nGameFont=-2147483640\r\nRVColor=16777215\r\nRESColor=16777215\r\nGameColor=16777215\r\nFontName=Arial\r'
[ "$(cat "$work/Pelorin.ini")" = "$want" ] || fail "Pelorin.ini: $(cat -A "$work/Pelorin.ini")"

# --- the about box ------------------------------------------------------------------------

step "about box: F1, OK"
focus "$main"
keys F1
window about "О Pelorin'е"
focus "$about"
keys Return
gone "О Pelorin'е"

# --- under a window manager -----------------------------------------------------------------

step "window manager: openbox"
start_window_manager

# The colour of the screen's pixel at x, y as "r,g,b".
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

step "game mode with the editor open: a click on the main window leaves the editor above it"
focus "$main"
keys ctrl+g
keys ctrl+e
window editor 'Редактор словаря'
eval "$(xdotool getwindowgeometry --shell "$editor" | sed 's/^/editor_/')"
# Inside the editor's frame "Словарь", between its two panels: its own background colour.
ex=$((editor_X + 300)) ey=$((editor_Y + 100))
until_true "the editor shown at $ex,$ey" test "$(pixel "$ex" "$ey")" = '242,235,196'
click "$main" 560 200 # the player's pane, which the editor leaves free
until_true "the main window active" active_is "$main"
sleep 0.5
[ "$(pixel "$ex" "$ey")" = '242,235,196' ] ||
  fail "the editor went under the main window (the screen shows $(pixel "$ex" "$ey") there)"
click "$main" 560 220 # again, on the main window that is active already
sleep 0.5
[ "$(pixel "$ex" "$ey")" = '242,235,196' ] ||
  fail "a second click put the editor under the main window (the screen shows $(pixel "$ex" "$ey") there)"

step "the editor minimised on its own, then closed with Alt+F4"
xdotool windowminimize --sync "$editor" || fail "cannot minimise the editor"
shown 'Pelorin 4 - beta' || fail "minimising the editor hid the main window"
click "$main" 560 250 # elsewhere than before: a move to where the pointer is never ends
until_true "the main window active" active_is "$main"
sleep 0.3
! shown 'Редактор словаря' || fail "a click on the main window brought the minimised editor back"
focus "$editor" # brings it back
keys alt+F4
gone 'Редактор словаря'
shown 'Pelorin 4 - beta' || fail "closing the editor closed the main window"

# --- the end --------------------------------------------------------------------------------

step "Ctrl+Q"
ctrl_q

# --- a large scale factor -------------------------------------------------------------------

# At scale factor 2 the main window, 457 pixels wide and 393 high below its menu, needs
# 914 x 786 screen pixels and more at its place 196, 108 (392, 216 on the screen) than the
# 1280 x 1024 screen has: it opens moved onto the screen, at its size.
step "scale factor 2: the main window opens on the screen"
(cd "$work" && QT_SCALE_FACTOR=2 exec "$pelorin") >"$tmp/pelorin.log" 2>&1 </dev/null &
app_pid=$!
window main 'Pelorin 4 - beta'
gone 'Dialog'
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/main_/')"
[ "$main_WIDTH" -eq 914 ] || fail "the main window is $main_WIDTH pixels wide, not 914"
[ $((main_X + main_WIDTH)) -le 1280 ] && [ $((main_Y + main_HEIGHT)) -le 1024 ] &&
  [ "$main_X" -ge 0 ] && [ "$main_Y" -ge 0 ] ||
  fail "the main window ($main_WIDTH x $main_HEIGHT at $main_X, $main_Y) runs off the screen"
ctrl_q

# --- the history: a game to each end, then its rows ------------------------------------------

# A folder of its own. The sources and words are chosen so that the computer's answer is the
# same at every level: it always has one word left to give, or none.
games="$tmp/games"
mkdir -p "$games"
printf '%s\r\n' КОТ ЛЕСОК ОК ПОЛК ТОК | iconv -f UTF-8 -t CP1251 >"$games/Words.txt" ||
  fail "cannot write the games' Words.txt"
(cd "$games" && exec "$pelorin") >"$tmp/pelorin.log" 2>&1 </dev/null &
app_pid=$!
window main 'Pelorin 4 - beta'
gone 'Dialog'

# Answers Yes (the default) to the box with this title.
yes_to() {
  local box
  window box "$1"
  focus "$box"
  keys Return
  gone "$1"
}
# Words typed into the game, each with Enter; "+" first: Yes to adding the word.
say() {
  local w
  for w in "$@"; do
    focus "$main"
    typed "${w#+}"
    keys Return
    [ "${w:0:1}" = + ] && yes_to 'Незнакомое слово'
  done
  return 0
}
give_up() {
  focus "$main"
  keys Return # another game on the same source word
  keys Escape
  yes_to 'Pelorin' # "Вы уверены?"
}

step "games: КОТ won with a hint, given up, ПОЛКА drawn, given up, КОЛЕСО lost"
focus "$main"
keys ctrl+g
say rjn         # КОТ, Enter starts the game
keys ctrl+h     # a hint: a point
say njr +jn     # ТОК, then ОТ, which the dictionary lacks
yes_to 'Pelorin' # "Вы победили, игрем еще"
window review 'Итоги игры'
give_up
say gjkrf jr +kf # ПОЛКА, ОК, ЛА
yes_to 'Pelorin' # "Ничья, играем еще?"
give_up
say rjktcj jr +k # КОЛЕСО, ОК, Л
yes_to 'Pelorin' # "Pelorin выиграл, играем еще?"

want='won|КОТ|1|4|2|1|1|2
gave_up|КОТ|1|0|0|0|0|3
draw|ПОЛКА|1|4|4|0|1|2
gave_up|ПОЛКА|1|0|0|0|0|3
lost|КОЛЕСО|1|3|5|0|1|2'
rows() {
  sqlite3 "$games/Pelorin.db" 'SELECT outcome, source, level, player_score, computer_score,
    hints, found, possible FROM games ORDER BY id' 2>/dev/null
}
five_rows() { [ "$(rows | wc -l)" -eq 5 ]; }
until_true "five games in Pelorin.db" five_rows
[ "$(rows)" = "$want" ] || fail "the games in Pelorin.db:"$'\n'"$(rows)"
csv=$(cd "$games" && "$cli" history --csv) || fail "pelorin-cli history --csv failed"
from_csv=$(tail -n +2 <<<"$csv" | awk -F, '{ print $10 "|" $3 "|" $4 "|" $5 "|" $6 "|" $7 "|" $8 "|" $9 }')
[ "$from_csv" = "$want" ] || fail "pelorin-cli history --csv:"$'\n'"$csv"
ctrl_q

echo "PASS in $((($(date +%s%N) - started) / 1000000)) ms"
