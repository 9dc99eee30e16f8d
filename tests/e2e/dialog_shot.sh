# Sourced: takes a program's main dialog as it comes up.
#
# dialogShot <file> <command...>: starts the program on the screen that
# DISPLAY names, takes its dialog once it has painted into the PNG file, ends
# it with Esc and prints the dialog's size ("width height").
dialogShot() {
  local file=$1
  shift
  "$@" 2>/dev/null &
  local pid=$! dialog X Y WIDTH HEIGHT SCREEN WINDOW
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vantrel asm ANSI String handling routines$' | head -n1)
  xdotool mousemove 0 0
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$file"
  xdotool key Escape
  wait "$pid"
  echo "$WIDTH $HEIGHT"
}
