# The editions as a table (src/editions/editions.cmake, one pagewise_edition row each), and one
# program per edition: the common window, handlers and backend are built once as libraries; a
# program adds only its edition's text set and the few lines that name it.
#
# An edition's build identity is its row's program name (InternalName, and OriginalFilename as
# NAME.exe) and the four strings every edition shares (PAGEWISE_COMPANY_NAME, ...), given beside
# the table. A text set written in C++ repeats them in its .identity block, which the window and
# the error reports read at run time; the build reads that block and refuses a text set whose
# identity is not its row's. A text set made from a catalogue is written with its row's. Each
# string becomes IDENTITY_<key> for the files made from it (the version resource, the ELF note),
# and the program's target keeps it as the property PAGEWISE_IDENTITY_<key> for the packaging,
# which reads it with pagewise_shared_identity rather than typing it again.
include(PackageNote)
set(PAGEWISE_IDENTITY_FIELDS
    company_name CompanyName product_name ProductName file_version FileVersion
    product_version ProductVersion internal_name InternalName original_filename OriginalFilename)
set(PAGEWISE_EDITION_FIELDS LANGUAGE NAME PROGRAM CLASS DESKTOP_ID TEXTS TEST)

# One row of the table:
#   pagewise_edition(CODE LANGUAGE NAME PROGRAM CLASS DESKTOP_ID TEXTS [TEST])
# TEXTS is a C++ text set or a gettext catalogue (.po) beside the table, or pseudo:CODE for
# CODE's catalogue pseudo-translated at build time. A TEST row is an edition for the tests only:
# it is left out where the tests are not built or cannot run (a cross build), and nothing of it
# is packaged. The cache variable PAGEWISE_TEXTS_<CODE> takes an edition's texts from another
# file, a catalogue that pagewise-pages --po wrote for instance.
function(pagewise_edition code language name program class desktop_id texts)
    set(test OFF)
    if(ARGN STREQUAL "TEST")
        set(test ON)
    elseif(ARGN)
        message(FATAL_ERROR "pagewise_edition(${code}): unknown ${ARGN}")
    endif()
    get_property(known GLOBAL PROPERTY PAGEWISE_EDITIONS)
    get_property(skipped GLOBAL PROPERTY PAGEWISE_SKIPPED_EDITIONS)
    if(code IN_LIST known OR code IN_LIST skipped OR NOT code MATCHES "^[a-z]+$")
        message(FATAL_ERROR "pagewise_edition(${code}): the code must be lower-case letters, once in the table")
    endif()
    if(NOT language MATCHES "^[a-z][a-z][a-z]?(-[A-Za-z0-9]+)*$")
        message(FATAL_ERROR "pagewise_edition(${code}): \"${language}\" is no language tag")
    endif()
    # The program's name is a file name on every system, and a Debian package's once lower-cased.
    if(NOT program MATCHES "^[A-Z][A-Za-z0-9]*$" OR NOT class MATCHES "^[a-z][a-z0-9]*$"
        OR NOT desktop_id MATCHES "^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+$")
        message(FATAL_ERROR "pagewise_edition(${code}): program, class or desktop id is not a plain name")
    endif()
    if(test AND (NOT PAGEWISE_BUILD_TESTS OR CMAKE_CROSSCOMPILING))
        set_property(GLOBAL APPEND PROPERTY PAGEWISE_SKIPPED_EDITIONS ${code})
        return()
    endif()
    if(DEFINED PAGEWISE_TEXTS_${code})
        set(texts "${PAGEWISE_TEXTS_${code}}")
    endif()
    if(texts MATCHES "^pseudo:(.+)$")
        # Made with the page tool, which has the shipped editions.
        get_property(source_test GLOBAL PROPERTY PAGEWISE_EDITION_${CMAKE_MATCH_1}_TEST)
        if(NOT CMAKE_MATCH_1 IN_LIST known OR source_test)
            message(FATAL_ERROR "pagewise_edition(${code}): ${texts} names no shipped edition above it")
        endif()
    else()
        get_filename_component(texts "${texts}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_LIST_DIR}")
        if(NOT EXISTS "${texts}" OR NOT texts MATCHES "\\.(cpp|po)$")
            message(FATAL_ERROR "pagewise_edition(${code}): no text set ${texts} (a .cpp or a .po)")
        endif()
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${texts}")
    endif()
    set_property(GLOBAL APPEND PROPERTY PAGEWISE_EDITIONS ${code})
    foreach(field ${PAGEWISE_EDITION_FIELDS})
        string(TOLOWER "${field}" variable)
        set_property(GLOBAL PROPERTY PAGEWISE_EDITION_${code}_${field} "${${variable}}")
    endforeach()
endfunction()

# Sets variable to the codes of the editions in the table's order: every one built, or with
# PACKAGED those that are shipped (no TEST rows).
function(pagewise_editions variable)
    get_property(codes GLOBAL PROPERTY PAGEWISE_EDITIONS)
    if(ARGN STREQUAL "PACKAGED")
        foreach(code ${codes})
            get_property(test GLOBAL PROPERTY PAGEWISE_EDITION_${code}_TEST)
            if(test)
                list(REMOVE_ITEM codes ${code})
            endif()
        endforeach()
    endif()
    set(${variable} ${codes} PARENT_SCOPE)
endfunction()

# Sets, in the caller, the row's fields as EDITION_LANGUAGE, EDITION_NAME, EDITION_PROGRAM, ...,
# and EDITION_SYMBOL (editions::<symbol>, the text set's name in C++: the English name in lower
# case), EDITION_COMMAND (the installed command and the package: the program's name in lower
# case) and EDITION_TEXTS_KIND (cpp, po or pseudo).
macro(pagewise_edition_row code)
    foreach(field ${PAGEWISE_EDITION_FIELDS})
        get_property(EDITION_${field} GLOBAL PROPERTY PAGEWISE_EDITION_${code}_${field})
    endforeach()
    string(TOLOWER "${EDITION_NAME}" EDITION_SYMBOL)
    string(MAKE_C_IDENTIFIER "${EDITION_SYMBOL}" EDITION_SYMBOL)
    string(TOLOWER "${EDITION_PROGRAM}" EDITION_COMMAND)
    if(EDITION_TEXTS MATCHES "^pseudo:")
        set(EDITION_TEXTS_KIND pseudo)
    else()
        get_filename_component(EDITION_TEXTS_KIND "${EDITION_TEXTS}" LAST_EXT)
        string(SUBSTRING "${EDITION_TEXTS_KIND}" 1 -1 EDITION_TEXTS_KIND)
    endif()
endmacro()

# Sets IDENTITY_<key> in the caller: the edition's build identity, as its row gives it.
macro(pagewise_edition_identity code)
    get_property(program GLOBAL PROPERTY PAGEWISE_EDITION_${code}_PROGRAM)
    set(IDENTITY_CompanyName "${PAGEWISE_COMPANY_NAME}")
    set(IDENTITY_ProductName "${PAGEWISE_PRODUCT_NAME}")
    set(IDENTITY_FileVersion "${PAGEWISE_FILE_VERSION}")
    set(IDENTITY_ProductVersion "${PAGEWISE_PRODUCT_VERSION}")
    set(IDENTITY_InternalName "${program}")
    set(IDENTITY_OriginalFilename "${program}.exe")
    get_property(IDENTITY_language GLOBAL PROPERTY PAGEWISE_EDITION_${code}_LANGUAGE)
endmacro()

# Refuses a C++ text set whose identity block or language, written as
#   .language = "en",  ...  .identity = { .company_name = "No Company", ... },
# is not what its row says (IDENTITY_<key> in the caller), so that a changed text set cannot
# silently build a program with another identity.
function(pagewise_check_identity source)
    file(READ "${source}" text)
    if(NOT text MATCHES "\\.identity = {([^}]*)}")
        message(FATAL_ERROR "${source}: no .identity = { ... } block")
    endif()
    set(block "${CMAKE_MATCH_1}")
    set(fields ${PAGEWISE_IDENTITY_FIELDS})
    while(fields)
        list(POP_FRONT fields member key)
        if(NOT block MATCHES "\\.${member} = \"([^\"\\\\]*)\"")
            message(FATAL_ERROR "${source}: the identity has no plain .${member} = \"...\"")
        endif()
        if(NOT CMAKE_MATCH_1 STREQUAL IDENTITY_${key})
            message(FATAL_ERROR "${source}: ${key} is \"${CMAKE_MATCH_1}\", its edition's is \"${IDENTITY_${key}}\"")
        endif()
    endwhile()
    if(NOT text MATCHES "\\.language = \"([^\"]*)\"" OR NOT CMAKE_MATCH_1 STREQUAL IDENTITY_language)
        message(FATAL_ERROR "${source}: the .language is not its edition's \"${IDENTITY_language}\"")
    endif()
endfunction()

# Builds into target the text set of the edition code that cmake/TextSetFromCatalogue.cmake writes
# from the catalogue, with the edition's name, language and identity; the catalogue may be made
# by the build itself. The source is named after the text set, as a C++ text set's file is.
function(pagewise_text_set_from_catalogue target code catalogue)
    pagewise_edition_row(${code})
    pagewise_edition_identity(${code})
    get_filename_component(name "${catalogue}" NAME)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}/${EDITION_SYMBOL}.cpp")
    set(script "${PROJECT_SOURCE_DIR}/cmake/TextSetFromCatalogue.cmake")
    add_custom_command(OUTPUT "${source}"
        COMMAND ${CMAKE_COMMAND} "-DCATALOGUE=${catalogue}" "-DOUTPUT=${source}" -DSYMBOL=${EDITION_SYMBOL}
            "-DLANGUAGE=${IDENTITY_language}" "-DPROGRAM=${IDENTITY_InternalName}"
            "-DCOMPANY_NAME=${IDENTITY_CompanyName}" "-DPRODUCT_NAME=${IDENTITY_ProductName}"
            "-DFILE_VERSION=${IDENTITY_FileVersion}" "-DPRODUCT_VERSION=${IDENTITY_ProductVersion}" -P "${script}"
        DEPENDS "${catalogue}" "${script}" "${PROJECT_SOURCE_DIR}/cmake/Catalogue.cmake"
        COMMENT "Writing the ${code} edition's text set from ${name}")
    target_sources(${target} PRIVATE "${source}")
    pagewise_text_set_options(${target})
endfunction()

# A text set is data only: it is built without debug information, which would say no more than on
# which line of which file each text was written, so that the same texts make the same program
# whether they come from a C++ source or from a catalogue.
function(pagewise_text_set_options target)
    target_link_libraries(${target} PUBLIC pagewise_editions)
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
        target_compile_options(${target} PRIVATE -g0)
    endif()
endfunction()

# The text set library pagewise_edition_<code>, from the row's texts.
function(pagewise_add_text_set code)
    pagewise_edition_row(${code})
    set(library pagewise_edition_${code})
    if(EDITION_TEXTS_KIND STREQUAL "cpp")
        pagewise_edition_identity(${code})
        pagewise_check_identity("${EDITION_TEXTS}")
        add_library(${library} STATIC "${EDITION_TEXTS}")
        pagewise_text_set_options(${library})
    elseif(EDITION_TEXTS_KIND STREQUAL "po")
        add_library(${library} STATIC)
        pagewise_text_set_from_catalogue(${library} ${code} "${EDITION_TEXTS}")
    else()
        # The source edition's catalogue, as the page tool writes it, pseudo-translated.
        string(REGEX REPLACE "^pseudo:" "" source "${EDITION_TEXTS}")
        set(dir "${CMAKE_CURRENT_BINARY_DIR}/${library}")
        set(script "${PROJECT_SOURCE_DIR}/cmake/PseudoCatalogue.cmake")
        pagewise_tool(pages pagewise-pages)
        add_custom_command(OUTPUT "${dir}/${source}.po"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
            COMMAND ${pages} --edition ${source} --po > "${dir}/${source}.po"
            DEPENDS ${pages}
            COMMENT "Writing the ${source} edition's catalogue")
        add_custom_command(OUTPUT "${dir}/${code}.po"
            COMMAND ${CMAKE_COMMAND} "-DSOURCE=${dir}/${source}.po" "-DOUTPUT=${dir}/${code}.po"
                "-DLANGUAGE=${EDITION_LANGUAGE}" -P "${script}"
            DEPENDS "${dir}/${source}.po" "${script}" "${PROJECT_SOURCE_DIR}/cmake/Catalogue.cmake"
            COMMENT "Pseudo-translating the ${source} edition's catalogue")
        add_library(${library} STATIC)
        pagewise_text_set_from_catalogue(${library} ${code} "${dir}/${code}.po")
    endif()
endfunction()

function(pagewise_add_edition code)
    pagewise_edition_row(${code})
    pagewise_edition_identity(${code})
    set(PROGRAM ${EDITION_PROGRAM})
    set(EDITION_SYMBOL ${EDITION_SYMBOL})
    set(WINDOW_CLASS ${EDITION_CLASS})
    set(DESKTOP_ID ${EDITION_DESKTOP_ID})
    set(selected "${CMAKE_CURRENT_BINARY_DIR}/selected_edition_${PROGRAM}.cpp")
    configure_file("${PROJECT_SOURCE_DIR}/src/viewer/selected_edition.cpp.in" "${selected}" @ONLY)
    add_executable(${PROGRAM} WIN32 "${selected}")
    target_link_libraries(${PROGRAM} PRIVATE pagewise_main pagewise_viewer pagewise_backend pagewise_edition_${code})
    set_property(TARGET ${PROGRAM} PROPERTY PAGEWISE_EDITION ${code})
    set_property(TARGET ${PROGRAM} PROPERTY PAGEWISE_IDENTITY_language "${IDENTITY_language}")
    set(identity_fields)
    set(fields ${PAGEWISE_IDENTITY_FIELDS})
    while(fields)
        list(POP_FRONT fields member key)
        list(APPEND identity_fields ${key} "${IDENTITY_${key}}")
        set_property(TARGET ${PROGRAM} PROPERTY PAGEWISE_IDENTITY_${key} "${IDENTITY_${key}}")
    endwhile()
    if(NOT WIN32)
        # The built-in face and glyphs of the edition's own characters (src/backends/).
        target_link_libraries(${PROGRAM} PRIVATE pagewise_glyphs_${code})
        # The built program keeps the edition's file name; installed, it is a lower-case command
        # (packaging/), and the package is named after the command.
        pagewise_package_note(${PROGRAM} name ${EDITION_COMMAND} version ${PROJECT_VERSION}
            language ${IDENTITY_language} ${identity_fields})
    else()
        pagewise_add_windows_resources(${PROGRAM})
    endif()
endfunction()

# Sets variable to the identity's key (CompanyName, ..., language) that every one of the
# programs has, as their text sets give it: what the packaging says of all its packages at once,
# such as their vendor. Programs whose text sets differ in it are refused.
#   pagewise_shared_identity(vendor CompanyName Pagewise Zidudazo)
function(pagewise_shared_identity variable key)
    list(POP_FRONT ARGN first)
    get_property(value TARGET ${first} PROPERTY PAGEWISE_IDENTITY_${key})
    get_property(known TARGET ${first} PROPERTY PAGEWISE_IDENTITY_${key} SET)
    if(NOT known)
        message(FATAL_ERROR "${first} has no ${key} of its text set's identity")
    endif()
    foreach(program ${ARGN})
        get_property(own TARGET ${program} PROPERTY PAGEWISE_IDENTITY_${key})
        if(NOT own STREQUAL value)
            message(FATAL_ERROR "${program}'s ${key} \"${own}\" is not ${first}'s \"${value}\"")
        endif()
    endforeach()
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# Windows: the version resource of the edition's identity, the manifest and the icon, compiled
# by windres into the program. The .rc is made from a template per program; the icon's two
# resources are written from the icon file at build time and shared by all programs.
function(pagewise_add_windows_resources program)
    if(NOT TARGET pagewise_icon_resources)
        set(icon_rc "${PROJECT_BINARY_DIR}/icon_resources.rc")
        add_custom_command(OUTPUT "${icon_rc}"
            COMMAND ${CMAKE_COMMAND} -DICON=${PAGEWISE_ICON} -DOUTPUT=${icon_rc}
                -P "${PROJECT_SOURCE_DIR}/cmake/IconResource.cmake"
            DEPENDS "${PAGEWISE_ICON}" "${PROJECT_SOURCE_DIR}/cmake/IconResource.cmake"
            COMMENT "Writing the icon resources")
        add_custom_target(pagewise_icon_resources DEPENDS "${icon_rc}")
        set_property(GLOBAL PROPERTY PAGEWISE_ICON_RC "${icon_rc}")
    endif()
    get_property(icon_rc GLOBAL PROPERTY PAGEWISE_ICON_RC)
    # The manifest names the program it belongs to.
    set(PROGRAM ${program})
    set(RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${program}.manifest")
    configure_file("${PROJECT_SOURCE_DIR}/src/viewer/program.manifest.in" "${RC_MANIFEST}" @ONLY)
    string(REPLACE "." "," RC_VERSION "${PROJECT_VERSION}")
    set(RC_COMPANY_NAME "${IDENTITY_CompanyName}")
    set(RC_PRODUCT_NAME "${IDENTITY_ProductName}")
    set(RC_FILE_VERSION "${IDENTITY_FileVersion}")
    set(RC_PRODUCT_VERSION "${IDENTITY_ProductVersion}")
    set(RC_INTERNAL_NAME "${IDENTITY_InternalName}")
    set(RC_ORIGINAL_FILENAME "${IDENTITY_OriginalFilename}")
    set(PROGRAM ${program})
    set(program_rc "${CMAKE_CURRENT_BINARY_DIR}/${program}.rc")
    configure_file("${PROJECT_SOURCE_DIR}/src/viewer/program.rc.in" "${program_rc}" @ONLY)
    set_source_files_properties("${program_rc}" PROPERTIES OBJECT_DEPENDS "${RC_MANIFEST}")
    set_source_files_properties("${icon_rc}" PROPERTIES GENERATED TRUE)
    target_sources(${program} PRIVATE "${program_rc}" "${icon_rc}")
    add_dependencies(${program} pagewise_icon_resources)
endfunction()
