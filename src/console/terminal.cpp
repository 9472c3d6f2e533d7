// The real terminal (ncursesw) is written here.
