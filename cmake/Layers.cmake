# Warnings that apply to our own code only; the libraries' headers come through imported targets as system headers.
function(kestrum_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    # GCC 12 at -O2 and above reports std::string concatenation as overlapping copies (GCC bug 105329).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

# One shared library per engine subsystem, so each builds and tests on its own:
#   kestrum_module(physics LIBS PkgConfig::BULLET DEPENDS core)
# builds kestrum_engine_physics from engine/physics/*.cpp. The engine layer target links them all.
function(kestrum_module name)
  cmake_parse_arguments(M "" "" "FOLDERS;LIBS;DEPENDS" ${ARGN})
  if(NOT M_FOLDERS)
    set(M_FOLDERS ${name})
  endif()
  set(sources "")
  foreach(folder ${M_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(target kestrum_engine_${name})
  if(NOT sources)
    message(STATUS "engine module ${name} has no sources yet; skipped")
    return()
  endif()
  add_library(${target} SHARED ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  # Modules may name modules defined later; CMake resolves target names when it generates.
  foreach(dep ${M_DEPENDS})
    target_link_libraries(${target} PUBLIC kestrum_engine_${dep})
  endforeach()
  target_link_libraries(${target} PUBLIC ${M_LIBS})
  kestrum_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY KESTRUM_ENGINE_MODULES ${target})
endfunction()

# A layer above the engine (framework, game): one shared library from every .cpp below its folder.
function(kestrum_layer target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${target} SHARED ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  kestrum_warnings(${target})
endfunction()

# One test program per folder below tests/, from every *.cpp in it, registered with CTest.
include(GoogleTest)
function(kestrum_test_folder folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${folder})
  string(REPLACE "/" "_" name "test_${rel}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  kestrum_warnings(${name})
  # Where the sources and the built programs are; the player's data directory points into the build tree so
  # tests never touch the real one.
  target_compile_definitions(${name} PRIVATE KESTRUM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             KESTRUM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "XDG_DATA_HOME=${PROJECT_BINARY_DIR}/user-data")
endfunction()
