# A component is one static library made of every source file below its folders.
# New files are picked up at the next build without editing any list.
function(kestr_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# kestr_test(<name> DIRS <dirs under tests/> LINKS <targets>): one GoogleTest program
# for every test file below the folders, each case registered with CTest.
function(kestr_test name)
  cmake_parse_arguments(T "" "EXCLUDE" "DIRS;LINKS;LABELS" ${ARGN})
  kestr_sources(files ${T_DIRS})
  if(T_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${T_EXCLUDE}")
  endif()
  if(NOT files)
    return()
  endif()
  add_executable(${name} ${files})
  target_link_libraries(${name} PRIVATE ${T_LINKS} kestr_test_support kestr_keep_modules
                        GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  # Tests find the source tree (fixtures, tools) and the build tree through these.
  target_compile_definitions(${name} PRIVATE KESTR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             KESTR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(T_LABELS)
    gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABELS} DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
