# The version is set once, in project(); everything that shows it takes it
# from here. For the other build scripts this provides:
#   TANK_VERSION           the version as project() has it, "1.0"
#   TANK_VERSION_QUAD      four numbers joined by commas, "1,0,0,0", as a
#                          Windows version resource's FILEVERSION wants them
#   TANK_VERSION_DOTTED4   the same joined by dots, "1.0.0.0", for installers
#   TANK_RELEASE_DATE      the day this version came out, YYYY-MM-DD
# and the header TankVersion.h with the same as macros, reached by linking
# the interface library tank_version (a resource script can #include it too).
set(TANK_VERSION ${PROJECT_VERSION})
set(version_parts)
foreach(part IN ITEMS MAJOR MINOR PATCH TWEAK)
    set(number ${PROJECT_VERSION_${part}})
    if("${number}" STREQUAL "")
        set(number 0)
    endif()
    list(APPEND version_parts ${number})
endforeach()
list(JOIN version_parts "," TANK_VERSION_QUAD)
list(JOIN version_parts "." TANK_VERSION_DOTTED4)

if(NOT TANK_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "TANK_RELEASE_DATE is '${TANK_RELEASE_DATE}', not YYYY-MM-DD")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/TankVersion.h.in
    ${PROJECT_BINARY_DIR}/generated/TankVersion.h @ONLY)
add_library(tank_version INTERFACE)
target_include_directories(tank_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
