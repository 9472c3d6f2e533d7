# Writes the font's licence notice into the build: which console fonts the
# page's glyphs come from, then Debian's copyright file for them.
execute_process(COMMAND gzip -dc ${COPYRIGHT} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read ${COPYRIGHT}")
endif()
string(REPLACE ";" ", " names "${FONTS}")
file(WRITE ${OUT} "The screen font of this page is drawn from the VGA console fonts ${names}\n"
  "of Debian's console-setup-linux package (/usr/share/consolefonts), converted to the\n"
  "Kamenický code page. Their copyright and licence terms, as Debian ships them:\n\n${text}")
