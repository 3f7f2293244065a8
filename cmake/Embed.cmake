# Builds a file's bytes into a target as a C symbol pair NAME / NAME_end, through the
# assembler's .incbin: no generated source that grows with the file, nothing read at run time.
#   pagewise_embed(target symbol file [stem])
# The assembler source is embedded_<stem>.S in the current build folder, the symbol's name unless
# several targets there embed under one symbol.
function(pagewise_embed target symbol file)
    set(stem ${symbol})
    if(ARGC GREATER 3)
        set(stem ${ARGV3})
    endif()
    set(asm "${CMAKE_CURRENT_BINARY_DIR}/embedded_${stem}.S")
    if(WIN32)
        set(section ".section .rdata,\"dr\"")
        set(trailer "")
    else()
        set(section ".section .rodata")
        set(trailer ".section .note.GNU-stack,\"\",%progbits\n")
    endif()
    # 32-bit Windows names C symbols with a leading underscore.
    set(prefix "")
    if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(prefix "_")
    endif()
    file(CONFIGURE OUTPUT "${asm}" CONTENT "${section}
    .balign 16
    .global ${prefix}${symbol}
${prefix}${symbol}:
    .incbin \"${file}\"
    .global ${prefix}${symbol}_end
${prefix}${symbol}_end:
    .byte 0
${trailer}")
    set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
    target_sources(${target} PRIVATE "${asm}")
endfunction()
