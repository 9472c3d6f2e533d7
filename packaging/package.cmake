# The release files made from packaging/ at build time, and the CPack
# settings of `make package`. Included from the top CMakeLists.txt, whose
# install block puts these files in place.
#
# Made here, in build/packaging/:
#   man/dormak.6.gz, man-sk/dormak.6.gz  the manual pages, version filled in
#   doc/changelog.gz                     the changelog
#   <app id>.metainfo.xml                the AppStream metadata
# gzip -n leaves the name and the time out, so the files are the same on
# every build.

set(DORMAK_RELEASE_DIR ${CMAKE_BINARY_DIR}/packaging)
set(DORMAK_PACKAGING_SOURCE ${CMAKE_CURRENT_LIST_DIR})
find_program(DORMAK_GZIP gzip REQUIRED)

configure_file(${DORMAK_PACKAGING_SOURCE}/dormak.6.in ${DORMAK_RELEASE_DIR}/in/en/dormak.6 @ONLY)
configure_file(${DORMAK_PACKAGING_SOURCE}/dormak.sk.6.in ${DORMAK_RELEASE_DIR}/in/sk/dormak.6 @ONLY)
configure_file(${DORMAK_PACKAGING_SOURCE}/dormak.metainfo.xml.in
               ${DORMAK_RELEASE_DIR}/${DORMAK_APP_ID}.metainfo.xml @ONLY)

# Compresses one file into the release folder: ${from} to ${to}.gz.
function(dormak_gzip from to)
  get_filename_component(dir ${DORMAK_RELEASE_DIR}/${to} DIRECTORY)
  add_custom_command(
    OUTPUT ${DORMAK_RELEASE_DIR}/${to}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${from} ${DORMAK_RELEASE_DIR}/${to}
    COMMAND ${DORMAK_GZIP} -9nf ${DORMAK_RELEASE_DIR}/${to}
    DEPENDS ${from}
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY DORMAK_RELEASE_FILES ${DORMAK_RELEASE_DIR}/${to}.gz)
endfunction()

dormak_gzip(${DORMAK_RELEASE_DIR}/in/en/dormak.6 man/dormak.6)
dormak_gzip(${DORMAK_RELEASE_DIR}/in/sk/dormak.6 man-sk/dormak.6)
dormak_gzip(${DORMAK_PACKAGING_SOURCE}/changelog doc/changelog)
get_property(files GLOBAL PROPERTY DORMAK_RELEASE_FILES)
add_custom_target(dormak_release_files ALL DEPENDS ${files})

# ---- the Debian package ----
set(DORMAK_MAINTAINER "The DORMAK developers <dormak@example.org>"
    CACHE STRING "the Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dormak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DORMAK_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text adventure in Slovak, told by a touchy computer")
# The extended description as dpkg shows it: lines of at most 80 columns, an
# empty line between paragraphs.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "DORMAK is a branching text adventure in Slovak, black-humoured and satirical:"
  "a tale of crime and time travel that leads from a dark, rainy street through"
  "a courtyard, a burning house and an old man's door to a telephone booth that"
  "is a time machine, and on into the past, the present or the future. A vain,"
  "touchy computer tells the story and takes every wrong key personally."
  ""
  "It looks, sounds and times itself like a PC console game of the 1980s: an"
  "80x25 screen in yellow on blue, a framed title screen, numbered choices, page"
  "footers, and the beeps and tones of the PC speaker, played through ALSA."
  "It runs in a terminal of at least 80 columns and 25 rows.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DORMAK_MAINTAINER})
# The libraries the binary needs, as dpkg-shlibdeps finds them in it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The -direct terminfo entries (xterm-direct and the like), through which the
# game draws the exact VGA colours.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ncurses-term)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
