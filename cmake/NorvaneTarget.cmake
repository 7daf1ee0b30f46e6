# Warnings are set per target, never globally.
function(norvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Links those of the named libraries that this configuration builds.
function(norvane_link_existing target)
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# norvane_test(<name> SOURCES ... LIBS ... [LABELS ...] [GUI] [WX_MAIN])
# WX_MAIN: the display-free main() that sets up the toolkit (tests/support);
# GUI: the test brings its own main().
# One GoogleTest executable, its cases discovered when ctest runs (so GUI
# tests find the display that ./test.sh provides).
include(GoogleTest)
function(norvane_test name)
  cmake_parse_arguments(T "GUI;WX_MAIN" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Threads::Threads)
  if(T_WX_MAIN)
    target_link_libraries(${name} PRIVATE norvane_console_test_main)
  elseif(NOT T_GUI)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  norvane_warnings(${name})
  set(labels ${T_LABELS})
  if(T_GUI)
    list(APPEND labels gui)
  else()
    list(APPEND labels core)
  endif()
  # With several labels (an area's and core/gui) the list's separators must
  # reach set_tests_properties intact, else only the first label is kept and
  # `ctest -L core` misses the test. gtest_discover_tests expands the
  # PROPERTIES list three times on the way (argument parsing, the discovery
  # script's arguments, the generated set_tests_properties call), each
  # expansion consuming one level of escaping: hence 7 backslashes.
  string(REPLACE ";" "\\\\\\\\\\\\\\;" labels "${labels}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()
