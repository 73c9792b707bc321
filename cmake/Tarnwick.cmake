# tw_library(<name> DIRS <dir>... [FLAT_DIRS <dir>...] [EXCLUDE <regex>] [LIBS <lib>...])
# Collects the sources below the given folders (recursively for DIRS, one level
# for FLAT_DIRS), so that adding a file to a subsystem needs no edit here.
function(tw_library name)
  cmake_parse_arguments(TW "" "EXCLUDE" "DIRS;FLAT_DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS TW_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.qrc)
    list(APPEND srcs ${found})
  endforeach()
  foreach(d IN LISTS TW_FLAT_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.qrc)
    list(APPEND srcs ${found})
  endforeach()
  if(TW_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${TW_EXCLUDE}")
  endif()
  if(NOT srcs)
    # Empty subsystem so far: an interface target keeps the link lines valid.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${TW_LIBS})
    return()
  endif()
  set(forms ${srcs})
  list(FILTER forms INCLUDE REGEX "\\.ui$")
  list(FILTER srcs EXCLUDE REGEX "\\.ui$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(forms)
    tw_forms(${name} ${forms})
  endif()
  target_link_libraries(${name} PUBLIC ${TW_LIBS})
endfunction()

# tw_forms(<target> <form.ui>...)
# Forms are compiled by uic as declared outputs of the build, so one build
# after a form changes also rebuilds every source that includes it (with
# AUTOUIC, Ninja needs a second pass for those). Their headers are found by
# whatever links the target.
function(tw_forms target)
  qt5_wrap_ui(headers ${ARGN})
  target_sources(${target} PRIVATE ${ARGN} ${headers})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
  set_target_properties(${target} PROPERTIES AUTOUIC OFF)
  # Headers that AUTOUIC left in an older build folder would be found first.
  file(GLOB stale ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include/ui_*.h)
  if(stale)
    file(REMOVE ${stale})
  endif()
endfunction()

# The tests' fonts: a fontconfig file of their own that holds only the fonts
# the project installs, with the rules Debian's fontconfig and those font
# packages ship, taken by name from where the packages put them. Fonts and
# rules the machine has besides (a desktop's, a printing system's) would
# change how wide a text measures.
set(TW_TEST_FONT_CACHE ${CMAKE_BINARY_DIR}/fontconfig-cache)
set(TW_TEST_FONT_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/test-fonts.conf.in)
set(TW_TEST_FONT_COMMON_RULES
    /usr/share/fontconfig/conf.avail/10-hinting-slight.conf
    /usr/share/fontconfig/conf.avail/10-scale-bitmap-fonts.conf
    /usr/share/fontconfig/conf.avail/10-yes-antialias.conf
    /usr/share/fontconfig/conf.avail/11-lcdfilter-default.conf
    /etc/fonts/conf.avail/20-unhint-small-dejavu-sans.conf
    /etc/fonts/conf.avail/20-unhint-small-dejavu-sans-mono.conf
    /etc/fonts/conf.avail/20-unhint-small-dejavu-serif.conf
    /usr/share/fontconfig/conf.avail/30-metric-aliases.conf
    /usr/share/fontconfig/conf.avail/40-nonlatin.conf
    /usr/share/fontconfig/conf.avail/45-generic.conf
    /usr/share/fontconfig/conf.avail/45-latin.conf
    /usr/share/fontconfig/conf.avail/48-spacing.conf
    /usr/share/fontconfig/conf.avail/49-sansserif.conf
    /etc/fonts/conf.avail/57-dejavu-sans.conf
    /etc/fonts/conf.avail/57-dejavu-sans-mono.conf
    /etc/fonts/conf.avail/57-dejavu-serif.conf
    /usr/share/fontconfig/conf.avail/60-generic.conf
    /usr/share/fontconfig/conf.avail/60-latin.conf
    /usr/share/fontconfig/conf.avail/65-fonts-persian.conf
    /usr/share/fontconfig/conf.avail/65-nonlatin.conf
    /usr/share/fontconfig/conf.avail/69-unifont.conf
    /usr/share/fontconfig/conf.avail/70-no-bitmaps.conf
    /usr/share/fontconfig/conf.avail/80-delicious.conf
    /usr/share/fontconfig/conf.avail/90-synthetic.conf)

# tw_test_fonts(<set> DIRS <folder>... RULES <conf>...)
# Writes test-fonts-<set>.conf: DejaVu, the given folders' fonts and their
# packages' rules beside the common ones, in the order of their numbers.
function(tw_test_fonts set)
  cmake_parse_arguments(TW "" "" "DIRS;RULES" ${ARGN})
  set(TW_TEST_FONT_DIRS "")
  foreach(d IN LISTS TW_DIRS)
    string(APPEND TW_TEST_FONT_DIRS "  <dir>${d}</dir>\n")
  endforeach()
  set(rules ${TW_TEST_FONT_COMMON_RULES} ${TW_RULES})
  # fontconfig reads conf.d's rules in the order of their names.
  set(keyed)
  foreach(rule IN LISTS rules)
    get_filename_component(n ${rule} NAME)
    list(APPEND keyed "${n}|${rule}")
  endforeach()
  list(SORT keyed)
  set(TW_TEST_FONT_RULES "")
  foreach(k IN LISTS keyed)
    string(REGEX REPLACE "^[^|]*\\|" "" rule "${k}")
    string(APPEND TW_TEST_FONT_RULES "  <include ignore_missing=\"yes\">${rule}</include>\n")
  endforeach()
  configure_file(${TW_TEST_FONT_TEMPLATE} ${CMAKE_BINARY_DIR}/test-fonts-${set}.conf @ONLY)
endfunction()

# What every test measures with: WenQuanYi Micro Hei for the CJK texts.
tw_test_fonts(wqy DIRS /usr/share/fonts/truetype/wqy RULES /etc/fonts/conf.avail/65-wqy-microhei.conf)
# What Debian's Chinese and Korean desktops install (fonts-noto-cjk) and its
# Japanese one (fonts-vlgothic), for the tests that run as those desktops.
tw_test_fonts(noto-cjk DIRS /usr/share/fonts/opentype/noto RULES /usr/share/fontconfig/conf.avail/70-fonts-noto-cjk.conf)
# The Korean desktop recommends fonts-nanum beside them, and with both
# fontconfig paints Korean with NanumGothic.
tw_test_fonts(noto-nanum DIRS /usr/share/fonts/opentype/noto /usr/share/fonts/truetype/nanum
              RULES /usr/share/fontconfig/conf.avail/70-fonts-noto-cjk.conf
                    /usr/share/fontconfig/conf.avail/90-fonts-nanum.conf)
tw_test_fonts(vlgothic DIRS /usr/share/fonts/truetype/vlgothic)

# Every test's SKIP_REGULAR_EXPRESSION, so that a QSKIP shows as skipped, not
# passed: Qt Test's totals of a run that skipped something and failed
# nothing, as the last thing it printed (a sanitizer's report after them is
# a failure still).
set(TW_QTEST_SKIPPED "Totals: [0-9]+ passed, 0 failed, [1-9][0-9]* skipped, [^\n]*\n\\*+ Finished testing of [^\n]*\n?$")

# Room for a busy machine: every test's time limit, and every wait inside a
# test (tests/support/Waits.h), is its figure on a quiet machine times this
# whole number. TW_TEST_SLOWNESS in the environment of the configure step
# (scripts/build.sh, ./test.sh) sets it.
if(DEFINED ENV{TW_TEST_SLOWNESS})
  set(TW_TEST_SLOWNESS "$ENV{TW_TEST_SLOWNESS}")
elseif(NOT DEFINED TW_TEST_SLOWNESS)
  set(TW_TEST_SLOWNESS 3)
endif()
if(NOT TW_TEST_SLOWNESS MATCHES "^[1-9][0-9]?$")
  message(FATAL_ERROR "TW_TEST_SLOWNESS is a whole number from 1 to 99, not \"${TW_TEST_SLOWNESS}\"")
endif()

# tw_test_limit(<test> <seconds on a quiet machine>)
# The test's limit with the slowness's room, the slowness for its waits, and
# Qt Test's limit for one test function (five minutes unless told, whatever
# the program's) a tenth below the program's, so that a function that hangs
# is named before ctest ends the program.
function(tw_test_limit test seconds)
  math(EXPR limit "${seconds} * ${TW_TEST_SLOWNESS}")
  math(EXPR function_ms "${limit} * 900")
  set_property(TEST ${test} PROPERTY TIMEOUT ${limit})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "TW_TEST_SLOWNESS=${TW_TEST_SLOWNESS}"
               "QTEST_FUNCTION_TIMEOUT=${function_ms}")
endfunction()

# tw_add_test(<name> SOURCES <file>... LIBS <lib>... [TIMEOUT <s>] [LABELS <l>...] [ENV <var=value>...]
#             [ARGS <arg>...])
# Every test runs headless with its own HOME and XDG folders, so nothing
# reaches the real user's settings, and with the tests' own fonts. TIMEOUT
# is a quiet machine's seconds (300 unless told); tw_test_limit gives it room.
function(tw_add_test name)
  cmake_parse_arguments(TW "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV;ARGS" ${ARGN})
  foreach(src IN LISTS TW_SOURCES)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      # A lost or renamed test file must not shrink the suite unnoticed.
      message(FATAL_ERROR "${name}: ${src} is missing")
    endif()
    set_property(GLOBAL APPEND PROPERTY TW_REGISTERED_TEST_SOURCES ${src})
  endforeach()
  add_executable(${name} ${TW_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${TW_LIBS} Qt5::Test)
  tw_add_test_run(${name} PROGRAM ${name} TIMEOUT "${TW_TIMEOUT}" LABELS "${TW_LABELS}" ENV "${TW_ENV}" ARGS ${TW_ARGS})
endfunction()

# tw_add_test_run(<name> PROGRAM <test target> [FONTS <set>] [TIMEOUT <s>] [LABELS <l>...] [ENV <var=value>...]
#                 [ARGS <arg>...])
# One more run of a test program, as tw_add_test sets it up (a HOME of its
# own), with the fonts of the given set (wqy unless told), and the program's
# arguments (its test functions, say) when given.
function(tw_add_test_run name)
  cmake_parse_arguments(TW "" "PROGRAM;FONTS;TIMEOUT" "LABELS;ENV;ARGS" ${ARGN})
  add_test(NAME ${name} COMMAND ${TW_PROGRAM} ${TW_ARGS})
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home} ${home}/.config ${home}/.local/share ${home}/.cache ${home}/run)
  if(NOT TW_TIMEOUT)
    set(TW_TIMEOUT 300)
  endif()
  if(NOT TW_FONTS)
    set(TW_FONTS wqy)
  endif()
  set_tests_properties(${name} PROPERTIES
    SKIP_REGULAR_EXPRESSION "${TW_QTEST_SKIPPED}"
    LABELS "${TW_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_RUNTIME_DIR=${home}/run;FONTCONFIG_FILE=${CMAKE_BINARY_DIR}/test-fonts-${TW_FONTS}.conf;TW_SOURCE_DIR=${PROJECT_SOURCE_DIR};TW_BINARY_DIR=${CMAKE_BINARY_DIR};${TW_ENV}")
  tw_test_limit(${name} ${TW_TIMEOUT})
endfunction()

# tw_add_test_folders([EXCEPT <folder>...])
# Adds every folder below the current one that has a CMakeLists.txt, then
# stops the configure when a test source is left over: one that no test
# names in a folder without a list of its own. A lost folder list would
# otherwise drop that folder's tests without a word.
function(tw_add_test_folders)
  cmake_parse_arguments(TW "" "" "EXCEPT" ${ARGN})
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(f IN LISTS lists)
    get_filename_component(d ${f} DIRECTORY)
    file(RELATIVE_PATH rel ${root} ${d})
    if(NOT rel IN_LIST TW_EXCEPT)
      string(REPLACE "/" "_" bin ${rel})
      add_subdirectory(${d} ${CMAKE_CURRENT_BINARY_DIR}/${bin})
    endif()
  endforeach()
  get_property(registered GLOBAL PROPERTY TW_REGISTERED_TEST_SOURCES)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/tst_*.cpp)
  set(stray)
  foreach(src IN LISTS sources)
    get_filename_component(d ${src} DIRECTORY)
    # A folder with its own list may register its tests only on some builds.
    if(NOT src IN_LIST registered AND NOT EXISTS ${d}/CMakeLists.txt)
      file(RELATIVE_PATH rel ${root} ${src})
      list(APPEND stray ${rel})
    endif()
  endforeach()
  if(stray)
    list(JOIN stray ", " names)
    message(FATAL_ERROR "no test is built from ${names}: the CMakeLists.txt of its folder is missing")
  endif()
endfunction()
