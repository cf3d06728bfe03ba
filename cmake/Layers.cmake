# Warnings that apply to our own code only; the libraries' headers come through imported targets as system headers.
function(kestrum_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    # GCC 12 at -O2 and above reports std::string concatenation as overlapping copies (GCC bug 105329).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

# Each engine subsystem and each layer above the engine is one library, so each builds and tests on its own.
# They are shared libraries, except with KESTRUM_STATIC_LAYERS (the optimised build): then every program links
# them in, so calls between layers are direct and link-time optimisation works across them.
option(KESTRUM_STATIC_LAYERS "Link the engine's modules, the framework and the game statically into each program" OFF)
if(KESTRUM_STATIC_LAYERS)
  set(KESTRUM_LAYER_TYPE STATIC)
else()
  set(KESTRUM_LAYER_TYPE SHARED)
endif()

# Component and asset types register themselves from static initialisers, so a program linking a static layer
# takes all of it, not only the objects it calls into. Every executable target goes through here.
function(kestrum_program target)
  if(KESTRUM_STATIC_LAYERS)
    get_property(layers GLOBAL PROPERTY KESTRUM_LAYERS)
    string(JOIN "," whole ${layers})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${whole}")
  endif()
endfunction()

# One library per engine subsystem:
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
  add_library(${target} ${KESTRUM_LAYER_TYPE} ${sources})
  set_property(GLOBAL APPEND PROPERTY KESTRUM_LAYERS ${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  # Modules may name modules defined later; CMake resolves target names when it generates.
  foreach(dep ${M_DEPENDS})
    target_link_libraries(${target} PUBLIC kestrum_engine_${dep})
  endforeach()
  target_link_libraries(${target} PUBLIC ${M_LIBS})
  kestrum_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY KESTRUM_ENGINE_MODULES ${target})
endfunction()

# A layer above the engine (framework, game): one library from every .cpp below its folder.
function(kestrum_layer target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${target} ${KESTRUM_LAYER_TYPE} ${sources})
  set_property(GLOBAL APPEND PROPERTY KESTRUM_LAYERS ${target})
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
  kestrum_program(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  kestrum_warnings(${name})
  # Where the sources and the built programs are; the player's data directory points into the build tree so
  # tests never touch the real one.
  target_compile_definitions(${name} PRIVATE KESTRUM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             KESTRUM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "XDG_DATA_HOME=${PROJECT_BINARY_DIR}/user-data")
endfunction()
