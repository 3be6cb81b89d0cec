# The same commit builds the same package wherever and whenever it is built.
#
# The compiler writes no folder of this build into what it makes: the source
# and build folders are named "." and "build" in file names that __FILE__ or
# debug information carry. The later option wins where both match, so the
# build folder, which may lie inside the source folder, comes last.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# Every time stamp in the .deb is SOURCE_DATE_EPOCH, which CPack reads from
# its environment. Unless the caller sets it, cpack takes the time of the
# last commit, or outside a git checkout the day of the release, so that a
# plain "cmake --build build --target package" is reproducible as well.
find_program(GIT_EXECUTABLE git)
execute_process(
    COMMAND date -u -d "${TANK_RELEASE_DATE} 12:00:00" +%s
    OUTPUT_VARIABLE TANK_RELEASE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackTimestamps.cmake.in
    ${PROJECT_BINARY_DIR}/CPackTimestamps.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackTimestamps.cmake)

# Folders get the usual 0755 whatever the builder's umask, in a plain install
# and in the package; so do the .deb's own members (see DebMemberModes.cmake).
set(directory_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${directory_permissions})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${directory_permissions})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebMemberModes.cmake)
