# Run by cpack on each .deb it made (CPACK_POST_BUILD_SCRIPTS). CPack writes
# the three members of the .deb's ar archive to files first and copies each
# one's mode into the archive, so the builder's umask would show there; dpkg
# ignores these modes. Each member's header is rewritten in place to 0644,
# as dpkg-deb writes it: the field keeps its width, so nothing moves.
#
# An ar member's header is 60 bytes of text: its mode (octal) at 40, eight
# wide, and its size (decimal) at 48, ten wide; members start at even offsets.
set(wanted_mode "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${package}" package_size)
    file(READ "${package}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    set(offset 8)
    while(offset LESS package_size)
        file(READ "${package}" header OFFSET ${offset} LIMIT 60)
        string(SUBSTRING "${header}" 40 8 mode)
        string(SUBSTRING "${header}" 48 10 size)
        string(STRIP "${size}" size)
        if(NOT size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at ${offset}")
        endif()
        if(NOT mode STREQUAL wanted_mode)
            math(EXPR mode_offset "${offset} + 40")
            file(WRITE "${package}.mode" "${wanted_mode}")
            execute_process(
                COMMAND dd "of=${package}" bs=1 seek=${mode_offset} conv=notrunc status=none
                INPUT_FILE "${package}.mode"
                COMMAND_ERROR_IS_FATAL ANY)
            file(REMOVE "${package}.mode")
        endif()
        math(EXPR offset "${offset} + 60 + ${size} + ${size} % 2")
    endwhile()
endforeach()
