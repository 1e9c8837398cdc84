# One static library per source folder; every .cpp/.h/.ui/.qrc in the folder
# belongs to it, so adding a class never means editing a list.
function(brenmora_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT sources)
    # A folder whose classes are not written yet still takes its place in the chain.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# One Qt Test executable per tst_*.cpp in the folder, each registered with CTest.
# Helpers (non-tst_ sources) in the folder are compiled into every test of it;
# HELPER_FOLDERS lends a test folder the helpers of others.
function(brenmora_add_tests)
  cmake_parse_arguments(ARG "" "" "DEPENDS;HELPER_FOLDERS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  file(GLOB helper_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${ARG_HELPER_FOLDERS})
    file(GLOB lent CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(APPEND helper_sources ${lent})
  endforeach()
  list(FILTER helper_sources EXCLUDE REGEX "/tst_[^/]*\\.(cpp|h)$")
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(${test_name} ${test_source} ${helper_sources} ${helpers})
    target_include_directories(${test_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_HELPER_FOLDERS})
    target_link_libraries(${test_name} PRIVATE testsupport Qt5::Test ${ARG_DEPENDS})
    # Absolute, unlike __FILE__ under a compiler cache that rewrites paths.
    target_compile_definitions(${test_name} PRIVATE BRENMORA_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    add_test(NAME ${test_name} COMMAND ${test_name})
    set_tests_properties(${test_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 300)
  endforeach()
endfunction()

# Benchmarks (Qt Test programs) are built with everything else and run once by
# CTest, one iteration each with their checks and without budgets, so one that
# no longer runs fails the suite; scripts/bench runs them for its figures.
function(brenmora_add_benchmark name source)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
  target_link_libraries(${name} PRIVATE Qt5::Test ${ARGN})
  add_dependencies(bench ${name})
  add_test(NAME ${name} COMMAND ${name} -iterations 1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS bench
    TIMEOUT 300)
endfunction()

# The start-up floors scripts/bench starts beside the suite: plain programs
# that show a window until they are ended, built by the `bench` target only.
function(brenmora_add_bench_program name source)
  add_executable(${name} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  add_dependencies(bench ${name})
endfunction()
