# Helpers shared by every module and test folder.

add_library(zg_warnings INTERFACE)
target_compile_options(zg_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${ZG_WERROR}>:-Werror>)

add_library(zg_sanitize INTERFACE)
if(ZG_TSAN)
  target_compile_options(zg_sanitize INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zg_sanitize INTERFACE -fsanitize=thread)
elseif(ZG_SANITIZE)
  target_compile_options(zg_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zg_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# The options of the sanitizer the tests are built with, set for every test CTest runs: stop at
# the first report, and (thread sanitizer) skip the races listed in tsan.supp, all inside system
# libraries.
set(ZG_SANITIZER_ENVIRONMENT "")
if(ZG_TSAN)
  set(ZG_SANITIZER_ENVIRONMENT
      "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${CMAKE_CURRENT_LIST_DIR}/tsan.supp")
elseif(ZG_SANITIZE)
  set(ZG_SANITIZER_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1"
                               "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endif()

# zg_module(<target> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A static library with public headers in include/ and private ones beside the sources in src/.
function(zg_module name)
  cmake_parse_arguments(M "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(M_SOURCES)
    add_library(${name} STATIC ${M_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_PUBLIC_DEPS} zg_sanitize PRIVATE ${M_PRIVATE_DEPS} zg_warnings)
  else()
    add_library(${name} INTERFACE)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
      target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    endif()
    target_link_libraries(${name} INTERFACE ${M_PUBLIC_DEPS})
  endif()
endfunction()

# zg_test(<target> SOURCES ... DEPS ... [PRIVATE_INCLUDES ...])
# A GoogleTest binary whose cases are registered one by one with CTest.
function(zg_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;PRIVATE_INCLUDES" ${ARGN})
  if(NOT T_SOURCES)
    return()  # a test folder whose first test is not written yet
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} zg_test_support GTest::gtest GTest::gmock GTest::gtest_main zg_warnings zg_sanitize)
  target_include_directories(${name} PRIVATE ${T_PRIVATE_INCLUDES})
  target_compile_definitions(${name} PRIVATE ZG_TEST_ASSET_DIR="${ZG_ASSET_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # Tests never touch the user's own data folder: their default data folder is under the build
  # tree. The environment is set on the discovered cases by a script of our own, as a list given
  # to gtest_discover_tests as PROPERTIES reaches each case with its first variable only.
  set(environment "ZG_ASSET_DIR=${ZG_ASSET_DIR}" "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data" ${ZG_SANITIZER_ENVIRONMENT})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${script}"
       "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# zg_bench(<target> SOURCES ... DEPS ...)
function(zg_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main zg_warnings)
endfunction()

# zg_game_module(<target> DEPS ...)
# A game subsystem: the .cpp files that the owners table of docs/layers.md gives to <target>,
# headers included by path from the repository root ("player/localisation/localization.hpp").
function(zg_game_module name)
  cmake_parse_arguments(G "" "" "DEPS" ${ARGN})
  zg_layer_sources(${name} G_SOURCES)
  if(G_SOURCES)
    add_library(${name} STATIC ${G_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${G_DEPS} zg_sanitize PRIVATE zg_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${G_DEPS})
  endif()
endfunction()
