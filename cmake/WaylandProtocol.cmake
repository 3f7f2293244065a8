# Code for Wayland protocols, made by wayland-scanner at build time:
#   pagewise_wayland_protocols(TARGET [SERVER] XML...)
# adds the generated header and code of each protocol file to TARGET and its directory to
# TARGET's include path (and its users'). A name that is not a path is looked up in Debian's
# wayland-protocols, e.g. stable/xdg-shell/xdg-shell; WAYLAND_CORE_PROTOCOL is the core protocol,
# whose interfaces are otherwise the client library's.
find_package(PkgConfig REQUIRED)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
# The scanner runs at build time: a cross-build's .pc file names the target's own (inside its
# root), which the build machine cannot run, so there it is the build machine's.
if(CMAKE_CROSSCOMPILING)
    find_program(WAYLAND_SCANNER wayland-scanner NO_CMAKE_FIND_ROOT_PATH)
else()
    pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
endif()
pkg_get_variable(WAYLAND_CORE_PROTOCOL_DIR wayland-scanner pkgdatadir)
set(WAYLAND_CORE_PROTOCOL "${WAYLAND_CORE_PROTOCOL_DIR}/wayland.xml")
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER)
    message(FATAL_ERROR "wayland-protocols and wayland-scanner are needed (packages wayland-protocols, libwayland-dev)")
endif()

function(pagewise_wayland_protocols target)
    # The client's side (NAME-client-protocol.h), or with SERVER a compositor's
    # (NAME-server-protocol.h).
    cmake_parse_arguments(PARSE_ARGV 1 arg "SERVER" "" "")
    set(side client)
    if(arg_SERVER)
        set(side server)
    endif()
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}-protocols")
    foreach(protocol IN LISTS arg_UNPARSED_ARGUMENTS)
        if(IS_ABSOLUTE "${protocol}")
            set(xml "${protocol}")
        else()
            set(xml "${WAYLAND_PROTOCOLS_DIR}/${protocol}.xml")
        endif()
        get_filename_component(name "${xml}" NAME_WE)
        add_custom_command(OUTPUT "${out}/${name}-${side}-protocol.h" "${out}/${name}-protocol.c"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${out}"
            COMMAND "${WAYLAND_SCANNER}" ${side}-header "${xml}" "${out}/${name}-${side}-protocol.h"
            COMMAND "${WAYLAND_SCANNER}" private-code "${xml}" "${out}/${name}-protocol.c"
            DEPENDS "${xml}" VERBATIM)
        target_sources(${target} PRIVATE "${out}/${name}-${side}-protocol.h" "${out}/${name}-protocol.c")
    endforeach()
    target_include_directories(${target} PUBLIC "${out}")
endfunction()
