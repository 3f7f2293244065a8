# Gives an ELF program its build identity as a package-metadata note, written by the linker
# (GNU ld's --package-metadata): a section .note.package of type 0xcafe1a7e, owner "FDO", whose
# payload is one JSON object of string values. readelf --notes and systemd-analyze inspect-elf
# print it, and it survives stripping because the section is allocated. Windows keeps the same
# strings in its version resource instead.
#   pagewise_package_note(Pagewise name pagewise version 1.0.0.0 ...)
# The fields the package-note convention defines for the system that builds the package (type,
# os, osVersion, architecture) come first; the caller's keys and values follow in their order.

# What the package is made for, read once: the distribution from os-release, the architecture
# as dpkg names it (cmake/BuildFlags.cmake).
if(NOT DEFINED PAGEWISE_NOTE_OS)
    set(os linux)
    set(os_version "")
    foreach(release /etc/os-release /usr/lib/os-release)
        if(EXISTS "${release}")
            file(STRINGS "${release}" id_line REGEX "^ID=")
            file(STRINGS "${release}" version_line REGEX "^VERSION_ID=")
            string(REGEX REPLACE "^ID=\"?([^\"]*)\"?$" "\\1" os "${id_line}")
            string(REGEX REPLACE "^VERSION_ID=\"?([^\"]*)\"?$" "\\1" os_version "${version_line}")
            break()
        endif()
    endforeach()
    set(architecture "${PAGEWISE_DEB_HOST_ARCH}")
    if(NOT architecture)
        set(architecture "${CMAKE_SYSTEM_PROCESSOR}")
    endif()
    set(PAGEWISE_NOTE_OS "${os}" CACHE STRING "The note's os: the distribution the packages are for")
    set(PAGEWISE_NOTE_OS_VERSION "${os_version}" CACHE STRING "The note's osVersion")
    set(PAGEWISE_NOTE_ARCHITECTURE "${architecture}" CACHE STRING "The note's architecture")
endif()

function(pagewise_package_note target)
    set(pairs type deb os "${PAGEWISE_NOTE_OS}" osVersion "${PAGEWISE_NOTE_OS_VERSION}"
        architecture "${PAGEWISE_NOTE_ARCHITECTURE}" ${ARGN})
    list(LENGTH pairs count)
    math(EXPR odd "${count} % 2")
    if(odd)
        message(FATAL_ERROR "pagewise_package_note(${target}): give keys and values in pairs")
    endif()

    set(json "")
    set(keys "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET pairs ${i} key)
        list(GET pairs ${j} value)
        # Readers of the note look keys up case-insensitively in places: no two may differ
        # only in case.
        string(TOLOWER "${key}" folded)
        if(folded IN_LIST keys)
            message(FATAL_ERROR "pagewise_package_note(${target}): the key ${key} is given twice")
        endif()
        list(APPEND keys "${folded}")
        # The value goes through the shell to the linker inside single quotes; the build's
        # identity strings are plain ASCII, so only what JSON and the quotes need is refused.
        if("${key}${value}" MATCHES "[\"\\\\']")
            message(FATAL_ERROR "pagewise_package_note(${target}): ${key} holds a quote or backslash")
        endif()
        if(json)
            string(APPEND json ",")
        endif()
        string(APPEND json "\"${key}\":\"${value}\"")
    endforeach()
    target_link_options(${target} PRIVATE "SHELL:-Xlinker '--package-metadata={${json}}'")
endfunction()
