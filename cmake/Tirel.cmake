# cmake/Tirel.cmake
# Helpers that declare a subsystem library and a test suite with the project's defaults.
include_guard(GLOBAL)

set(CMAKE_AUTOMOC ON)

# tirel_add_library(<name> DIRS <folder>... [LIBS <target>...])
# Builds a static library from every .cpp and .h in the folders (not recursive).
# A library whose folders hold no source yet is skipped, so a subsystem joins
# the build with its first file.
function(tirel_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${headers})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# tirel_add_test(<name> [SOURCES <file>...] [LIBS <target>...] [QT])
# One GoogleTest binary per library. Without SOURCES it takes every tst_*.cpp
# of the calling folder. QT gives it a main() that makes a QApplication
# (offscreen), for tests that need an event loop or widgets.
function(tirel_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE tirel_testsupport)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    TIREL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TIREL_BUILD_DIR="${PROJECT_BINARY_DIR}")
  # ctest runs one process per test suite, registered at test time from the binary's listing.
  set(environment "QT_QPA_PLATFORM=offscreen" "TZ=UTC")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"include(\"${PROJECT_SOURCE_DIR}/cmake/TirelTestSuites.cmake\")
tirel_register_suites(\"${name}\" \"$<TARGET_FILE:${name}>\" \"${CMAKE_CURRENT_BINARY_DIR}\" \"${environment}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
