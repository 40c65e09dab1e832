# Every folder of the engine is its own static library; sources are picked up by glob. A
# folder without sources is a mistake (a moved or deleted module), not something to paper
# over with an empty target.
function(colorgame_library name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _srcs)
    message(FATAL_ERROR "library ${name}: no sources under ${dir}")
  endif()
  add_library(${name} STATIC ${_srcs})
  colorgame_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# One test executable per folder under tests/, linked against the given libraries.
function(colorgame_tests name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT _srcs)
    message(FATAL_ERROR "tests ${name}: no *_test.cpp under ${dir}")
  endif()
  file(GLOB_RECURSE _support CONFIGURE_DEPENDS ${dir}/support/*.cpp)
  add_executable(${name} ${_srcs} ${_support} ${PROJECT_SOURCE_DIR}/tests/ShippedAssets.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name} PRIVATE COLORGAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
