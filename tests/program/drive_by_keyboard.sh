#!/usr/bin/env bash
# Drives the real program by keyboard alone, as a player who uses no mouse, under a window
# manager (openbox) on a virtual display, and listens as a screen reader does, over the
# accessibility bus (AT-SPI) of a session bus of its own: a search whose count is heard,
# the list saved, a whole game played (its level chosen, both lists saved, the entry found
# again after Tab, giving up declined, a word added, the end), the dictionary edited and
# saved, and Tab through each window with the name and role heard at each stop.
#
# usage: drive_by_keyboard.sh PELORIN
# Exit status 0 on success, 77 (skipped) when no virtual display can be started, 1 on a fault.
set -uo pipefail
pelorin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

# A session bus of the run's own, which the accessibility bus is found through.
if [ -z "${PELORIN_E2E_OWN_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null 2>&1 ||
    { echo "FAIL: dbus-run-session is missing (scripts/deps.sh installs it)" >&2; exit 1; }
  PELORIN_E2E_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$here/session.sh"

bus_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$bus_launcher" ] || fail "at-spi-bus-launcher is missing (scripts/deps.sh installs at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "pyatspi is missing (scripts/deps.sh installs python3-pyatspi)"

reader() { /usr/bin/python3 "$here/reader.py" "$@"; }

# In a sanitized build: what the accessibility bridge leaves at exit is not ours either.
export LSAN_OPTIONS="${LSAN_OPTIONS/lsan.supp/lsan-reader.supp}"

"$bus_launcher" --launch-immediately >"$tmp/bus.log" 2>&1 </dev/null &
helper_pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The control that has the focus is heard as "role|name" (a name ending in * stands for any
# ending).
focused_is() {
  local now
  now=$(reader focused)
  # shellcheck disable=SC2053
  [[ "$now" == $1 ]]
}
hears() { until_true "focus on \"$1\" (heard: $(reader focused))" focused_is "$1"; }
# Presses Tab once for each stop and hears each.
tab_through() {
  local stop
  for stop in "$@"; do
    keys Tab
    hears "$stop"
  done
}
shows() { [ "$(reader find "$1" "$2")" = "$3" ]; }
selection_is() { [ "$(reader text "$1" | tail -n 1)" = "$2" ]; }
heard_name() { grep -qxF -- "$1" "$tmp/heard"; }
lines_are() { [ -f "$2" ] && [ "$(utf8 "$2" | tr '\n' ' ')" = "$1" ]; }

# Saves through the save dialog as `name` in the program's folder.
save_as() {
  window save 'Сохранить файл'
  focus "$save"
  typed "$1"
  keys Return
  gone 'Сохранить файл'
}

# The source word ПОЛКА builds КОЛ, ЛАК, ПОЛ, ПОЛК and ПОЛКА, not ПАЛ, which the game adds.
printf '%s\r\n' КОЛ ЛАК ЛОПАТА ПОЛ ПОЛК ПОЛКА СЛОН | iconv -f UTF-8 -t CP1251 >"$work/Words.txt" ||
  fail "cannot write Words.txt"

step "start the program with the accessibility bus, under openbox"
(cd "$work" && exec "$pelorin") >"$tmp/pelorin.log" 2>&1 </dev/null &
app_pid=$!
window main 'Pelorin 4 - beta'
gone 'Dialog'
start_window_manager
focus "$main"
# The listener runs as a process of its own (not in a subshell), so that the end stops it.
/usr/bin/python3 "$here/reader.py" listen "$tmp/heard" &
helper_pids+=($!)

step "the main window: Tab through word making"
hears 'text|Исходное слово'
tab_through 'radio button|Все возможные слова' 'spin button|Число букв' \
  'spin button|Не более стольких букв' 'list|Готовые слова' 'text|Исходное слово'
until_true "the groups named after their captions" shows panel 'Что искать' showing
until_true "the player's pane out of sight is not shown" shows panel 'Игра' hidden
[ "$(reader names 'status bar')" = 'Слов найдено: 0 РУС' ] ||
  fail "the status bar reads \"$(reader names 'status bar')\""

step "word making: ПОЛКА (gjkrf), Enter; the count is heard; Ctrl+S saves the list"
typed 'gjkrf'
keys Return
until_true "the count heard" heard_name 'status bar|Слов найдено: 5 РУС'
keys ctrl+s
save_as 'found.txt'
until_true "found.txt written" lines_are 'КОЛ ЛАК ПОЛ ПОЛК ПОЛКА ' "$work/found.txt"

step "crossword: Ctrl+C, Tab through; each embossed caption heard once"
keys ctrl+c
hears 'text|Буквы для кроссворда'
tab_through 'text|Буквы +есть -нет' 'list|Готовые слова' 'text|Буквы для кроссворда'
[ "$(reader names label | grep -c 'Предварительный просмотр:')" = 1 ] ||
  fail "«Предварительный просмотр:» is heard other than once: $(reader names label | tr '\n' '|')"

step "game: Ctrl+G; the level by Tab and the arrows, the start by the space bar"
keys ctrl+g
hears 'text|Исходное слово'
typed 'gjkrf'
tab_through 'radio button|Средне'
keys Left
hears 'radio button|Лекго'
tab_through 'push button|Поехали !!!'
keys space
hears 'text|Слово игрока'
until_true "the player's pane shown" shows panel 'Игра' showing

step "game: ПОЛК; after Tab, Alt+И (B) finds the entry again with its word selected"
typed 'gjkr'
keys Return
tab_through 'text|Слова компьютера'
keys alt+b
hears 'text|Слово игрока'
until_true "the entry's word selected" selection_is 'Слово игрока' '0-4'
typed 'kfr' # ЛАК, over the selected word
keys Return

step "game: both lists saved by keyboard (Ctrl+S, Ctrl+Shift+S)"
keys ctrl+s
save_as 'computer.txt'
until_true "computer.txt written" lines_are 'КОЛ ПОЛ ' "$work/computer.txt"
keys ctrl+shift+s
save_as 'player.txt'
until_true "player.txt written" lines_are 'ПОЛК ЛАК ' "$work/player.txt"

step "game: Esc from a list, «Нет»: the entry has the focus, its word selected"
focus "$main"
tab_through 'text|Слова компьютера'
keys Escape
window question 'Pelorin'
focus "$question"
keys Escape # «Нет»
gone 'Pelorin'
focus "$main"
hears 'text|Слово игрока'
until_true "the entry's word selected" selection_is 'Слово игрока' '0-3'

step "game: ПАЛ (gfk), added; the computer has no word: the end, «Нет» (Y)"
typed 'gfk'
keys Return
window unknown 'Незнакомое слово'
focus "$unknown"
keys Return # «Да»
gone 'Незнакомое слово'
window question 'Pelorin'
focus "$question"
keys y # Н of «Нет»: word making
gone 'Pelorin'
focus "$main"
hears 'text|Исходное слово'
until_true "ПАЛ in Words.txt" has_line 'ПАЛ' "$work/Words.txt"

step "editor: Ctrl+E, Ctrl+Tab out of the grid, СОК added, Alt+С (C) saves, Esc leaves"
keys ctrl+e
window editor 'Редактор словаря'
focus "$editor"
hears 'table|Словарь'
until_true "the editor heard as a frame" shows frame 'Редактор словаря' showing
keys ctrl+Tab
hears 'text|Добавить слово'
typed 'cjr'
keys Return # «Добавить слово», the default while its field has the focus
tab_through 'push button|Добавить слово' 'text|Найти в словаре' 'push button|Найти в словаре' \
  'push button|Удалить выделенное' 'push button|Выход' 'table|Словарь'
keys ctrl+shift+Tab
hears 'push button|Выход'
keys alt+c
until_true "СОК in Words.txt" has_line 'СОК' "$work/Words.txt"
until_true "СОК in send.txt" has_line 'СОК' "$work/send.txt"
keys Escape
gone 'Редактор словаря'

step "options: Ctrl+O, Tab through, Enter"
focus "$main"
keys ctrl+o
window options 'Настройка'
focus "$options"
hears 'push button|ОК'
tab_through 'push button|Отмена' 'push button|Фон окошка "Готовые слова" ...' \
  'push button|Фон окошка "Исходное слово" ...' 'push button|Фон окошка "Cлова игрока" ...' \
  'push button|Цвет шрифта ...' 'push button|Цвет шрифта ...' 'push button|Цвет шрифта ...' \
  'combo box|Шрифр вышеперечисленных окошек' 'push button|ОК'
keys Return
gone 'Настройка'

step "about box: F1, Tab through its links, Enter"
focus "$main"
keys F1
window about "О Pelorin'е"
focus "$about"
hears 'push button|OK'
tab_through 'link|e-mail' 'link|HomePage' 'link|сайт' 'push button|OK'
keys Return
gone "О Pelorin'е"

step "Ctrl+Q"
ctrl_q

echo "PASS in $((($(date +%s%N) - started) / 1000000)) ms"
