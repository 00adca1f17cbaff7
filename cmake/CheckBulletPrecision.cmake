# check_bullet_precision(<target>): fails the configuration unless Bullet's headers, as the target compiles
# them, are single precision and the library the target links was built the same way. A mismatch would build
# and then corrupt every vector passed across the library boundary.
function(check_bullet_precision target)
    if(DEFINED CACHE{FACILITY_BULLET_PRECISION_OK})
        return()
    endif()
    try_run(run_result compile_result
        SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckBulletPrecision.cpp
        LINK_LIBRARIES ${target}
        CXX_STANDARD 20
        COMPILE_OUTPUT_VARIABLE compile_output
        RUN_OUTPUT_VARIABLE run_output)
    if(NOT compile_result)
        message(FATAL_ERROR "Bullet: the headers and the library disagree on BT_USE_DOUBLE_PRECISION "
            "(single precision is required):\n${compile_output}")
    endif()
    if(NOT run_result EQUAL 0)
        message(FATAL_ERROR "Bullet: the linked library is not single precision: ${run_output}")
    endif()
    message(STATUS "Bullet: headers and library agree on single precision")
    set(FACILITY_BULLET_PRECISION_OK ON CACHE INTERNAL "Bullet precision checked")
endfunction()
