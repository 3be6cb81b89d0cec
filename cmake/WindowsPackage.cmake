# The Windows packages, made by every build into packages/:
#   tank-map-editor-<version>-windows-x64-setup.exe   the installer (CPack, NSIS)
#   tank-map-editor-<version>-windows-x64.zip         the portable copy
# Both hold the program tank-map-editor.exe and the licence; the zip also a
# README.txt. Text files get Windows line ends. The program they carry is
# stripped; its debugging symbols stay in the build, beside that copy.
if(NOT TARGET tank-map-editor)
    message(STATUS "No tank-map-editor target: no Windows packages")
    return()
endif()

# The shipped program without its debugging sections (about 60 % of the
# file), and those sections kept in tank-map-editor.exe.debug beside it. The
# stripped copy names the symbols file (.gnu_debuglink), so gdb finds it when
# the two lie in one folder.
set(TANK_SHIPPED_PROGRAM ${PROJECT_BINARY_DIR}/packaging/program/tank-map-editor.exe)
set(shipped_symbols ${TANK_SHIPPED_PROGRAM}.debug)
add_custom_command(OUTPUT ${TANK_SHIPPED_PROGRAM} ${shipped_symbols}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/program
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:tank-map-editor> ${shipped_symbols}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${shipped_symbols}
            $<TARGET_FILE:tank-map-editor> ${TANK_SHIPPED_PROGRAM}
    DEPENDS tank-map-editor
    COMMENT "Stripping the shipped program"
    VERBATIM)

set(TANK_PACKAGE_BASE tank-map-editor-${TANK_VERSION}-windows-x64)
set(package_root ${PROJECT_BINARY_DIR}/packages)
set(text_root ${PROJECT_BINARY_DIR}/packaging/windows)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${text_root}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${text_root}/README.txt
    @ONLY NEWLINE_STYLE CRLF)

# The installer: 64-bit, since CPack's default 32-bit one under a 64-bit-only
# Wine exits 0 and installs nothing. The script is our own template (found
# through CMAKE_MODULE_PATH), because CPack's own puts the shortcut's working
# folder in Program Files, which users may not write.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME tank-map-editor)
set(CPACK_PACKAGE_VERSION ${TANK_VERSION})
set(CPACK_PACKAGE_VENDOR "Tank Map Editor developers")
set(CPACK_PACKAGE_FILE_NAME ${TANK_PACKAGE_BASE}-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tank Map Editor")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tank Map Editor")
set(CPACK_NSIS_PACKAGE_NAME "Tank Map Editor ${TANK_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "Tank Map Editor")
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# What the installer installs, flat in its folder in Program Files: the files
# that the build copies into installer_files. cpack takes that folder as it
# is rather than running the install step, which would build "all" first and
# so make the installer again from inside its own making.
set(installer_files ${PROJECT_BINARY_DIR}/packaging/installer-files)
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES "${installer_files};.")
set(CPACK_RESOURCE_FILE_LICENSE ${text_root}/LICENSE.txt)
# The installer's and uninstaller's own icon: the editor's .ico, which the
# editor's folder makes (tools/make-ico.cmake) and names in TANK_WINDOWS_ICON;
# TANK_WINDOWS_ICON_FILE can name another. Without either, NSIS's own.
if(NOT TANK_WINDOWS_ICON_FILE AND TARGET tank-windows-icon)
    get_directory_property(TANK_WINDOWS_ICON_FILE DIRECTORY ${PROJECT_SOURCE_DIR}/editor
        DEFINITION TANK_WINDOWS_ICON)
endif()
set(CPACK_TANK_NSIS_ICON "${TANK_WINDOWS_ICON_FILE}")
include(CPack)

set(installer ${package_root}/${TANK_PACKAGE_BASE}-setup.exe)
set(cpack_folder ${PROJECT_BINARY_DIR}/packaging/cpack)
add_custom_command(OUTPUT ${installer}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${cpack_folder} ${installer_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${installer_files}
    COMMAND ${CMAKE_COMMAND} -E copy ${TANK_SHIPPED_PROGRAM} ${text_root}/LICENSE.txt
            ${installer_files}
    COMMAND ${CMAKE_CPACK_COMMAND} -G NSIS --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake
            -B ${cpack_folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${cpack_folder}/${TANK_PACKAGE_BASE}-setup.exe ${installer}
    DEPENDS ${TANK_SHIPPED_PROGRAM} ${text_root}/LICENSE.txt
            ${PROJECT_SOURCE_DIR}/packaging/windows/NSIS.template.in ${TANK_WINDOWS_ICON_FILE}
    COMMENT "Making the Windows installer"
    VERBATIM)

set(zip ${package_root}/${TANK_PACKAGE_BASE}.zip)
set(zip_folder ${PROJECT_BINARY_DIR}/packaging/zip)
add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder} ${package_root}
    COMMAND ${CMAKE_COMMAND} -E copy ${TANK_SHIPPED_PROGRAM} ${text_root}/LICENSE.txt
            ${text_root}/README.txt ${zip_folder}
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/windows/make-zip ${zip} ${PROJECT_SOURCE_DIR}
            ${TANK_RELEASE_EPOCH} ${zip_folder} tank-map-editor.exe LICENSE.txt README.txt
    DEPENDS ${TANK_SHIPPED_PROGRAM} ${text_root}/LICENSE.txt ${text_root}/README.txt
            ${PROJECT_SOURCE_DIR}/packaging/windows/make-zip
    COMMENT "Making the portable zip"
    VERBATIM)

add_custom_target(windows-packages ALL DEPENDS ${installer} ${zip})
if(TARGET tank-windows-icon)
    add_dependencies(windows-packages tank-windows-icon)
endif()
