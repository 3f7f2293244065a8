# One program per edition: the common window, handlers and backend are built once as
# libraries; a program adds only its edition's text set and the few lines that name it.
#   pagewise_add_edition(EDITION english LIBRARY pagewise_edition_en CLASS pagewise
#       DESKTOP_ID io.github.pagewise.Pagewise)
# DESKTOP_ID is the desktop file's name (packaging/): Wayland compositors find the icon by it.
# The text set is the one source of the program's identity: the window and the error reports
# read it at run time, and the build reads the same six strings and the language from its
# source file (pagewise_read_identity) for the program's name, the version resource, the ELF
# note and the packages. Each string becomes IDENTITY_<key> for the files made from it, and the
# program's target keeps it as the property PAGEWISE_IDENTITY_<key> for the packaging, which
# reads it with pagewise_shared_identity rather than typing it again.
include(PackageNote)
set(PAGEWISE_IDENTITY_FIELDS
    company_name CompanyName product_name ProductName file_version FileVersion
    product_version ProductVersion internal_name InternalName original_filename OriginalFilename)

# Reads the identity block and the language of a text set's source, which are written as
#   .language = "en",  ...  .identity = { .company_name = "No Company", ... },
# and sets IDENTITY_<key> and IDENTITY_language in the caller. Anything else is refused, so
# that a changed text set cannot silently build a program with another identity.
function(pagewise_read_identity source)
    file(READ "${source}" text)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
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
        set(IDENTITY_${key} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endwhile()
    if(NOT text MATCHES "\\.language = \"([a-z][a-z])\"")
        message(FATAL_ERROR "${source}: no .language = \"xx\"")
    endif()
    set(IDENTITY_language "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(pagewise_add_edition)
    cmake_parse_arguments(ARG "" "EDITION;LIBRARY;CLASS;DESKTOP_ID" "" ${ARGN})
    get_target_property(sources ${ARG_LIBRARY} SOURCES)
    get_target_property(source_dir ${ARG_LIBRARY} SOURCE_DIR)
    list(LENGTH sources count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "pagewise_add_edition: ${ARG_LIBRARY} must be the one source of its text set")
    endif()
    pagewise_read_identity("${source_dir}/${sources}")
    # The program file is named as its identity says.
    if(NOT IDENTITY_OriginalFilename MATCHES "^([A-Za-z0-9_-]+)\\.exe$")
        message(FATAL_ERROR "${sources}: OriginalFilename \"${IDENTITY_OriginalFilename}\" is not NAME.exe")
    endif()
    set(PROGRAM ${CMAKE_MATCH_1})
    set(EDITION_SYMBOL ${ARG_EDITION})
    set(WINDOW_CLASS ${ARG_CLASS})
    set(DESKTOP_ID ${ARG_DESKTOP_ID})
    set(selected "${CMAKE_CURRENT_BINARY_DIR}/selected_edition_${PROGRAM}.cpp")
    configure_file("${PROJECT_SOURCE_DIR}/src/viewer/selected_edition.cpp.in" "${selected}" @ONLY)
    add_executable(${PROGRAM} WIN32 "${selected}")
    target_link_libraries(${PROGRAM} PRIVATE pagewise_main pagewise_viewer pagewise_backend ${ARG_LIBRARY})
    set_property(TARGET ${PROGRAM} PROPERTY PAGEWISE_IDENTITY_language "${IDENTITY_language}")
    set(identity_fields)
    set(fields ${PAGEWISE_IDENTITY_FIELDS})
    while(fields)
        list(POP_FRONT fields member key)
        list(APPEND identity_fields ${key} "${IDENTITY_${key}}")
        set_property(TARGET ${PROGRAM} PROPERTY PAGEWISE_IDENTITY_${key} "${IDENTITY_${key}}")
    endwhile()
    if(NOT WIN32)
        # The built program keeps the edition's file name; installed, it is a lower-case command
        # (packaging/), and the package is named after the command.
        string(TOLOWER "${PROGRAM}" command)
        pagewise_package_note(${PROGRAM} name ${command} version ${PROJECT_VERSION}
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
