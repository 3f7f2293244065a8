# One program per edition: the common window, handlers and backend are built once as
# libraries; a program adds only its edition's text set and the few lines that name it.
#   pagewise_add_edition(PROGRAM Pagewise EDITION english LIBRARY pagewise_edition_en CLASS pagewise
#       IDENTITY CompanyName "No Company" ProductName Pagewise ... OriginalFilename Pagewise.exe)
# IDENTITY holds the six version strings of the edition's text set, key and value in turn; each
# becomes IDENTITY_<key> for the files made from it.
include(PackageNote)
set(PAGEWISE_IDENTITY_KEYS CompanyName ProductName FileVersion ProductVersion InternalName OriginalFilename)
function(pagewise_add_edition)
    cmake_parse_arguments(ARG "" "PROGRAM;EDITION;LIBRARY;CLASS" "IDENTITY" ${ARGN})
    set(identity ${ARG_IDENTITY})
    while(identity)
        list(POP_FRONT identity key value)
        set(IDENTITY_${key} "${value}")
    endwhile()
    foreach(key IN LISTS PAGEWISE_IDENTITY_KEYS)
        if(NOT DEFINED IDENTITY_${key})
            message(FATAL_ERROR "pagewise_add_edition(${ARG_PROGRAM}): IDENTITY lacks ${key}")
        endif()
    endforeach()
    set(PROGRAM ${ARG_PROGRAM})
    set(EDITION_SYMBOL ${ARG_EDITION})
    set(WINDOW_CLASS ${ARG_CLASS})
    set(selected "${CMAKE_CURRENT_BINARY_DIR}/selected_edition_${ARG_PROGRAM}.cpp")
    configure_file("${PROJECT_SOURCE_DIR}/src/viewer/selected_edition.cpp.in" "${selected}" @ONLY)
    add_executable(${ARG_PROGRAM} WIN32 "${selected}")
    target_link_libraries(${ARG_PROGRAM} PRIVATE pagewise_main pagewise_viewer pagewise_backend ${ARG_LIBRARY})
    if(NOT WIN32)
        # The built program keeps the edition's file name; installed, it is a lower-case command
        # (packaging/), and the package is named after the command.
        string(TOLOWER "${ARG_PROGRAM}" command)
        set(note_fields)
        foreach(key IN LISTS PAGEWISE_IDENTITY_KEYS)
            list(APPEND note_fields ${key} "${IDENTITY_${key}}")
        endforeach()
        pagewise_package_note(${ARG_PROGRAM} type deb name ${command} version ${PROJECT_VERSION}
            ${note_fields} fileVersion ${PROJECT_VERSION} productVersion ${PROJECT_VERSION} language en-US)
    else()
        pagewise_add_windows_resources(${ARG_PROGRAM})
    endif()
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
    set(RC_MANIFEST "${PROJECT_SOURCE_DIR}/src/viewer/program.manifest")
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
