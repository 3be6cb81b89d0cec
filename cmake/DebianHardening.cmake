# The hardening flags that Debian builds all its packages with, read from
# dpkg-buildflags so that they follow the distribution: a stack protector,
# libc calls checked against their buffers' sizes, format-string checks, and
# relocations bound and made read-only at start-up. The build type keeps the
# say over optimisation and debug information, so dpkg-buildflags' own -g
# and -O2 are left out; checked libc calls need an optimising compiler, so a
# Debug build goes without them. Sanitizer builds go without all of them:
# the checked calls would bypass AddressSanitizer's interceptors.
option(TANK_DEBIAN_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

if(TANK_DEBIAN_HARDENING AND DPKG_BUILDFLAGS AND NOT TANK_SANITIZE)
    set(maintainer_options hardening=+all)
    if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        string(APPEND maintainer_options ",-fortify")
    endif()
    set(hardening_flags)
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        # Run from the source folder, so that its path is mapped to "." in
        # the objects and the binary does not depend on where it was built.
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maintainer_options}"
                    "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags
            OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        if(kind STREQUAL "LDFLAGS")
            add_link_options(${flags})
        else()
            add_compile_options(${flags})
        endif()
        list(APPEND hardening_flags ${flags})
    endforeach()
    list(JOIN hardening_flags " " hardening_flags)
    message(STATUS "Hardening flags from dpkg-buildflags: ${hardening_flags}")
endif()
