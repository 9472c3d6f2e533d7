// ncurses with its wide-character interface and terminfo, for the terminal's
// own files only. term.h defines macros named like terminal capabilities; the
// few that clash with ordinary words, or with the screen model's names, are
// taken back, so this header may come in any order.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif

#include <curses.h>
#include <term.h>

#undef columns
#undef lines
#undef bell
#undef cursor_visible
#undef set_background
#undef set_foreground
