# tarvena_test(name LIBS...): every *.cpp of the calling folder forms one test
# program, linked with the given libraries and GoogleTest; ctest runs each test.
function(tarvena_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} tarvena_test_support GTest::gtest GTest::gmock
                        GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TARVENA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TARVENA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
