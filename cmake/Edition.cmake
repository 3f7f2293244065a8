# One program per edition: the common window, handlers and backend are built once as
# libraries; a program adds only its edition's text set and the few lines that name it.
#   pagewise_add_edition(PROGRAM Pagewise EDITION english LIBRARY pagewise_edition_en CLASS pagewise)
function(pagewise_add_edition)
    cmake_parse_arguments(ARG "" "PROGRAM;EDITION;LIBRARY;CLASS" "" ${ARGN})
    set(PROGRAM ${ARG_PROGRAM})
    set(EDITION_SYMBOL ${ARG_EDITION})
    set(WINDOW_CLASS ${ARG_CLASS})
    set(selected "${CMAKE_CURRENT_BINARY_DIR}/selected_edition_${ARG_PROGRAM}.cpp")
    configure_file("${PROJECT_SOURCE_DIR}/src/viewer/selected_edition.cpp.in" "${selected}" @ONLY)
    add_executable(${ARG_PROGRAM} WIN32 "${selected}")
    target_link_libraries(${ARG_PROGRAM} PRIVATE pagewise_main pagewise_viewer pagewise_backend ${ARG_LIBRARY})
endfunction()
