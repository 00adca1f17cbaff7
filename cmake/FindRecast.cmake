# Finds Recast, Detour, DetourCrowd and DetourTileCache, which ship no CMake configuration.
# Defines Recast_FOUND and the imported targets Recast::Recast, Recast::Detour, Recast::DetourCrowd and
# Recast::DetourTileCache.
find_path(Recast_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
set(recast_components Recast Detour DetourCrowd DetourTileCache)
set(recast_libraries)
foreach(component IN LISTS recast_components)
    find_library(Recast_${component}_LIBRARY ${component})
    list(APPEND recast_libraries Recast_${component}_LIBRARY)
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR ${recast_libraries})

if(Recast_FOUND)
    foreach(component IN LISTS recast_components)
        if(NOT TARGET Recast::${component})
            add_library(Recast::${component} UNKNOWN IMPORTED)
            set_target_properties(Recast::${component} PROPERTIES
                IMPORTED_LOCATION ${Recast_${component}_LIBRARY}
                INTERFACE_INCLUDE_DIRECTORIES ${Recast_INCLUDE_DIR})
        endif()
    endforeach()
    set_property(TARGET Recast::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)
    set_property(TARGET Recast::DetourTileCache APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)
endif()
mark_as_advanced(Recast_INCLUDE_DIR Recast_Recast_LIBRARY Recast_Detour_LIBRARY Recast_DetourCrowd_LIBRARY
    Recast_DetourTileCache_LIBRARY)
