# Writes an edition's text set, the C++ source of its editions::TextSet, from a gettext catalogue
# such as pagewise-pages --po writes (tools/catalogue_po.h): run by the build, not included.
#   cmake -DCATALOGUE=de.po -DOUTPUT=german.cpp -DSYMBOL=german -DLANGUAGE=de -DPROGRAM=Zidudazo
#         -DCOMPANY_NAME=... -DPRODUCT_NAME=... -DFILE_VERSION=... -DPRODUCT_VERSION=...
#         -P TextSetFromCatalogue.cmake
# Every text of the window is an entry whose msgctxt is its page and label, read as gettext takes
# it (cmake/Catalogue.cmake). An entry the window has no place for, a place with no entry or with
# two, a plural and a catalogue in another language than the edition's are refused. The texts'
# strings are copied as the catalogue escapes them, which C++ reads alike, a literal per line of
# the catalogue; the build identity and the language are the edition's row's.
cmake_minimum_required(VERSION 3.25)

foreach(variable CATALOGUE OUTPUT SYMBOL LANGUAGE PROGRAM COMPANY_NAME PRODUCT_NAME FILE_VERSION PRODUCT_VERSION)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "TextSetFromCatalogue.cmake: -D${variable}=... is missing")
    endif()
endforeach()

# The places in the order of editions::TextSet (src/editions/text_set.h), and the pages' names in
# the catalogue's order (src/manual/page_catalogue.cpp).
set(pages Welcome Installation "Interface 1" "Interface 2" "Interface 3" "Interface 4" "Quick Tips 1"
    "Quick Tips 2" "History 1" "History 2" "History 3" "History 4" Credits)
set(places "start-up|Form1")
foreach(i RANGE 1 6)
    list(APPEND places "start-up|Label${i}")
endforeach()
list(APPEND places "start-up|nextp" "start-up|prev" "start-up|Foot" "start-up|welcome")
foreach(page IN LISTS pages)
    list(APPEND places "${page}|WelcomeUp" "${page}|welcome")
endforeach()
list(APPEND places "layout|nextp" "layout|welcome")

include("${CMAKE_CURRENT_LIST_DIR}/Catalogue.cmake")
catalogue_read("${CATALOGUE}")
foreach(place IN LISTS catalogue_places)
    if(NOT place IN_LIST places)
        message(FATAL_ERROR "${CATALOGUE}: no place on the window is called \"${place}\"")
    endif()
endforeach()
if(NOT catalogue_language STREQUAL LANGUAGE)
    message(FATAL_ERROR "${CATALOGUE}: its language is \"${catalogue_language}\", its edition's \"${LANGUAGE}\"")
endif()
foreach(place IN LISTS places)
    if(NOT place IN_LIST catalogue_places)
        message(FATAL_ERROR "${CATALOGUE}: no entry for \"${place}\"")
    endif()
endforeach()

# A text as C++: a u"" literal per piece, the catalogue's escapes kept.
function(literal variable place)
    catalogue_text(text "${place}")
    string(REGEX REPLACE "^${catalogue_piece}" "" text "${text}")
    string(REPLACE "${catalogue_piece}" "\" u\"" text "${text}")
    set(${variable} "u\"${text}\"" PARENT_SCOPE)
endfunction()

function(rect variable place)
    catalogue_text(value "${place}")
    string(REPLACE "${catalogue_piece}" "" value "${value}")
    if(NOT value MATCHES "^([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)$")
        message(FATAL_ERROR "${CATALOGUE}: \"${place}\" is \"${value}\", not \"left, top, width, height\"")
    endif()
    set(${variable} "{${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}}" PARENT_SCOPE)
endfunction()

get_filename_component(name "${CATALOGUE}" NAME)
set(out "// Made by the build from the catalogue ${name} (cmake/TextSetFromCatalogue.cmake).\n")
string(APPEND out "#include \"editions/text_set.h\"\n\n// clang-format off\n")
# Declared here too: text_set.h names only the editions that tests hold side by side.
string(APPEND out "namespace editions {\nextern const TextSet ${SYMBOL};\n}\n\n")
string(APPEND out "const editions::TextSet editions::${SYMBOL} = {\n")
string(APPEND out "    .language = \"${LANGUAGE}\",\n")
literal(text "start-up|Form1")
string(APPEND out "    .window_caption = ${text},\n    .topic_captions = {{\n")
foreach(i RANGE 1 6)
    literal(text "start-up|Label${i}")
    string(APPEND out "        ${text},\n")
endforeach()
string(APPEND out "    }},\n")
foreach(pair "next_caption:nextp" "previous_caption:prev" "footer_caption:Foot" "startup_body:welcome")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 member)
    list(GET pair 1 label)
    literal(text "start-up|${label}")
    string(APPEND out "    .${member} = ${text},\n")
endforeach()
string(APPEND out "    .pages = {{\n")
foreach(page IN LISTS pages)
    literal(heading "${page}|WelcomeUp")
    literal(body "${page}|welcome")
    string(APPEND out "        {${heading},\n            ${body}},\n")
endforeach()
string(APPEND out "    }},\n")
rect(next "layout|nextp")
rect(body "layout|welcome")
string(APPEND out "    .next_rect = ${next},\n    .body_rect = ${body},\n")
string(APPEND out "    .identity = {\n")
foreach(pair "company_name:${COMPANY_NAME}" "product_name:${PRODUCT_NAME}" "file_version:${FILE_VERSION}"
    "product_version:${PRODUCT_VERSION}" "internal_name:${PROGRAM}" "original_filename:${PROGRAM}.exe")
    string(REGEX MATCH "^([a-z_]+):(.*)$" pair "${pair}")
    string(APPEND out "        .${CMAKE_MATCH_1} = \"${CMAKE_MATCH_2}\",\n")
endforeach()
string(APPEND out "    },\n};\n")
catalogue_restore(out "${out}")
file(WRITE "${OUTPUT}" "${out}")
