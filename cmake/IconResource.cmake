# Writes the program icon as two raw typed resources for windres, because an ICON statement
# numbers its image itself (1) and the program's icon group 1 must name image 30001:
#   RT_ICON (3) 30001        the image bytes of the .ico's one entry, as they are
#   RT_GROUP_ICON (14) 1     the .ico's directory with the entry's file offset replaced by 30001
# Usage: cmake -DICON=icon.ico -DOUTPUT=icon.rc -P IconResource.cmake
cmake_minimum_required(VERSION 3.25)

set(image_id 30001)
file(READ "${ICON}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")

function(read_le offset count out)
    set(value 0)
    math(EXPR last "${offset} + ${count} - 1")
    foreach(i RANGE ${last} ${offset} -1)
        math(EXPR at "${i} * 2")
        string(SUBSTRING "${hex}" ${at} 2 byte)
        math(EXPR value "(${value} << 8) | 0x${byte}")
    endforeach()
    set(${out} ${value} PARENT_SCOPE)
endfunction()

# Little-endian 16-bit words ("0xHHLL") from a run of hex byte pairs; an odd last byte as a
# one-character string, which windres does not terminate.
function(rc_words hex_bytes out)
    string(LENGTH "${hex_bytes}" length)
    set(text "")
    set(position 0)
    while(position LESS length)
        string(SUBSTRING "${hex_bytes}" ${position} 64 chunk)
        math(EXPR position "${position} + 64")
        string(REGEX REPLACE "([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])" "0x\\2\\1, " line "${chunk}")
        string(REGEX REPLACE "^((0x[0-9a-f]+, )*)([0-9a-f][0-9a-f])$" "\\1\"\\\\x\\3\", " line "${line}")
        string(REGEX REPLACE " $" "" line "${line}")
        string(APPEND text "    ${line}\n")
    endwhile()
    string(REGEX REPLACE ",\n$" "\n" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(size LESS 22)
    message(FATAL_ERROR "${ICON}: too short for an icon file")
endif()
read_le(0 2 reserved)
read_le(2 2 type)
read_le(4 2 count)
if(NOT reserved EQUAL 0 OR NOT type EQUAL 1 OR NOT count EQUAL 1)
    message(FATAL_ERROR "${ICON}: not an icon file of exactly one image")
endif()
read_le(14 4 image_size)
read_le(18 4 image_offset)
math(EXPR image_end "${image_offset} + ${image_size}")
if(image_end GREATER size)
    message(FATAL_ERROR "${ICON}: the image runs past the end of the file")
endif()

math(EXPR image_hex_offset "${image_offset} * 2")
math(EXPR image_hex_length "${image_size} * 2")
string(SUBSTRING "${hex}" ${image_hex_offset} ${image_hex_length} image_hex)
rc_words("${image_hex}" image_words)

# The directory header and the entry up to its size, then the image's resource id.
string(SUBSTRING "${hex}" 0 36 directory_hex)
rc_words("${directory_hex}" directory_words)
string(REGEX REPLACE "\n$" "" directory_words "${directory_words}")

file(WRITE "${OUTPUT}.tmp" "// Made by the build from ${ICON}.
${image_id} 3
BEGIN
${image_words}END

1 14
BEGIN
${directory_words},
    ${image_id}
END
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
