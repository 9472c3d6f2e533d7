# The game itself, written once for every build of it: the native build
# (CMakeLists.txt) and the browser build (web/CMakeLists.txt) include this.
# dormak_core is the text machine, the shell and the story: plain C++ with no
# I/O of its own; nothing in these folders includes a platform header.
include_guard(GLOBAL)
get_filename_component(DORMAK_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# Warnings as errors: off for a developer's build, on in CI, whose script
# exports DORMAK_WERROR=ON so that every build it configures has it.
if("$ENV{DORMAK_WERROR}" STREQUAL "ON")
  set(DORMAK_WERROR_DEFAULT ON)
else()
  set(DORMAK_WERROR_DEFAULT OFF)
endif()
option(DORMAK_WERROR "Treat compiler warnings as errors" ${DORMAK_WERROR_DEFAULT})

# The warnings every target is compiled with, in the native build and the
# browser's: standard C++ only (-Wpedantic), and no implicit conversion that
# may change a value (-Wconversion) or its sign (-Wsign-conversion, which g++
# does not take from -Wconversion in C++). A conversion the code means is
# written out, as a static_cast, or an index of the type the container takes.
set(DORMAK_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion)

# The language and the warnings every target of the game is compiled with.
function(dormak_compile_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE ${DORMAK_WARNINGS} $<$<BOOL:${DORMAK_WERROR}>:-Werror>)
endfunction()

file(GLOB DORMAK_CORE_SOURCES CONFIGURE_DEPENDS
  ${DORMAK_SOURCE_ROOT}/src/console/*.cpp ${DORMAK_SOURCE_ROOT}/src/shell/*.cpp
  ${DORMAK_SOURCE_ROOT}/src/story/*.cpp)
add_library(dormak_core STATIC ${DORMAK_CORE_SOURCES})
target_include_directories(dormak_core PUBLIC ${DORMAK_SOURCE_ROOT}/src)
dormak_compile_settings(dormak_core)
