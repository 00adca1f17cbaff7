# Warning flags shared by every target of ours; third-party headers are included as system headers.
add_library(facility_warnings INTERFACE)
target_compile_options(facility_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(FACILITY_WERROR)
    target_compile_options(facility_warnings INTERFACE -Werror)
endif()
