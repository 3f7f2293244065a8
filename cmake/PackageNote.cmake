# Gives an ELF program its build identity as a package-metadata note: a section .note.package of
# type 0xcafe1a7e, owner "FDO", whose payload is one JSON object of string values. readelf
# --notes prints it, and it survives stripping because the section is allocated. Windows keeps
# the same strings in its version resource instead.
#   pagewise_package_note(Pagewise type deb name pagewise version 1.0.0.0 ...)
function(pagewise_package_note target)
    set(pairs ${ARGN})
    list(LENGTH pairs count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "pagewise_package_note(${target}): give keys and values in pairs")
    endif()

    set(json "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET pairs ${i} key)
        list(GET pairs ${j} value)
        foreach(part key value)
            string(REPLACE "\\" "\\\\" ${part} "${${part}}")
            string(REPLACE "\"" "\\\"" ${part} "${${part}}")
        endforeach()
        if(json)
            string(APPEND json ",")
        endif()
        string(APPEND json "\"${key}\":\"${value}\"")
    endforeach()
    set(json "{${json}}")

    # The assembler reads the payload as a quoted string: its backslashes and quotes need one
    # more escape.
    string(REPLACE "\\" "\\\\" quoted "${json}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")

    set(asm "${CMAKE_CURRENT_BINARY_DIR}/package_note_${target}.S")
    file(CONFIGURE OUTPUT "${asm}" @ONLY CONTENT ".section .note.package,\"a\",%note
    .balign 4
    .long 2f - 1f
    .long 4f - 3f
    .long 0xcafe1a7e
1:  .asciz \"FDO\"
2:  .balign 4
3:  .asciz \"@quoted@\"
4:  .balign 4
.section .note.GNU-stack,\"\",%progbits
")
    target_sources(${target} PRIVATE "${asm}")
endfunction()
