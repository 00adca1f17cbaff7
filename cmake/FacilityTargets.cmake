# facility_library(NAME DIR <dir> [RECURSE] [DEPS ...] [PRIVATE_DEPS ...])
# Builds every .cpp below DIR into a static library; a folder with no sources yet gives an interface library
# so that later work can fill it without touching the targets that link it.
function(facility_library name)
    cmake_parse_arguments(ARG "RECURSE" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
    if(ARG_RECURSE)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    else()
        file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    endif()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE facility_warnings ${ARG_PRIVATE_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# facility_test(NAME DIR <dir> DEPS ...): one GoogleTest program per folder of tests, discovered by CTest.
function(facility_test name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/cmake/LeakSuppressions.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} facility_test_support GTest::gtest GTest::gmock GTest::gtest_main
        facility_warnings)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "FACILITY_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
