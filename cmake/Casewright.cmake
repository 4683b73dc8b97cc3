# casewright_library(NAME [SOURCES ...] [DEPS ...])
# A static library of one source folder: without SOURCES, every .cpp file of the
# folder. The repository root is the include root, so code includes
# "platform/Status.h", "records/FileDates.h" and so on.
function(casewright_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()  # a folder whose first source has not arrived yet
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# casewright_test(NAME [QT] [ONE_PROCESS] [LOCK RESOURCE] [SOURCES ...] [DEPS ...])
# One GoogleTest executable, its cases registered with CTest one by one. Without
# SOURCES, every *Test.cpp file of the folder. QT: the tests get a QApplication.
# ONE_PROCESS: the cases run in one process, registered as one test, for cases
# that share a setup costing more than they do (a database server).
# LOCK: no two tests holding the same resource run at once.
function(casewright_test name)
  cmake_parse_arguments(ARG "QT;ONE_PROCESS" "LOCK" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    if(NOT ARG_SOURCES)  # a folder whose first test has not arrived yet
      return()
    endif()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_QT)
    set(test_main qt_test_main)
  else()
    set(test_main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gmock ${test_main})
  set(lock)
  if(ARG_LOCK)
    set(lock RESOURCE_LOCK ${ARG_LOCK})
  endif()
  if(ARG_ONE_PROCESS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
  endif()
endfunction()
