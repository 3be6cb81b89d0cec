# The Windows program icon for a cross build of the Windows program: builds
# tools/ as a project of its own with the build machine's compiler, then runs
# its make-ico there.
#
#   include(${PROJECT_SOURCE_DIR}/tools/make-ico.cmake)
#   tank_windows_icon(${CMAKE_CURRENT_BINARY_DIR}/tank-map-editor.ico)
#
# gives the rule that makes that file and a target, tank-windows-icon, that a
# resource file's target can depend on.

# The sizes of the Windows icon: the small and large icons of Explorer's views
# and of the task bar from 100 % to 200 %, and the 256 of the largest views.
set(TANK_WINDOWS_ICON_SIZES 16 24 32 48 64 256)

set(TANK_HOST_CXX c++ CACHE STRING "The build machine's C++ compiler, for the tools that run during the build")

function(tank_windows_icon output)
    include(ExternalProject)
    string(JOIN " " sizes ${TANK_WINDOWS_ICON_SIZES})
    set(tools_binary ${CMAKE_BINARY_DIR}/host-tools)
    ExternalProject_Add(host-tools
        SOURCE_DIR ${CMAKE_CURRENT_FUNCTION_LIST_DIR}
        BINARY_DIR ${tools_binary}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${TANK_HOST_CXX}
        INSTALL_COMMAND ""
        # Asks the tools' own build each time, so a change to the art reaches the icon.
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${tools_binary}/make-ico)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${tools_binary}/make-ico ${output} ${TANK_WINDOWS_ICON_SIZES}
        DEPENDS host-tools ${tools_binary}/make-ico
        COMMENT "Drawing the Windows icon at ${sizes} pixels"
        VERBATIM)
    add_custom_target(tank-windows-icon DEPENDS ${output})
endfunction()
