# CPack's External generator runs this after it has installed every program's component into
# its staging folder: one installer per program, made by makensis from installer.nsi with the
# program's identity (CMakeLists.txt beside this file puts it into the CPack configuration).
# CPack then copies the installers into the package directory beside the zips.
if(NOT CPACK_PAGEWISE_MAKENSIS)
    message(FATAL_ERROR "makensis (Debian's nsis) is missing: ./scripts/install-dependencies --windows")
endif()
set(built)
foreach(program ${CPACK_COMPONENTS_ALL})
    string(TOUPPER "${program}" upper)
    set(output "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PAGEWISE_${upper}_INSTALLER}")
    # -WX: a warning of makensis fails the package, as the compilers' warnings fail the build.
    execute_process(
        COMMAND "${CPACK_PAGEWISE_MAKENSIS}" -V2 -WX -INPUTCHARSET UTF8
            "-DPROGRAM=${program}"
            "-DVERSION=${CPACK_PAGEWISE_${upper}_VERSION}"
            "-DFILE_VERSION=${CPACK_PACKAGE_VERSION}"
            "-DVENDOR=${CPACK_PACKAGE_VENDOR}"
            "-DLANGUAGE=${CPACK_PAGEWISE_${upper}_LANGUAGE}"
            "-DFILES=${CPACK_TEMPORARY_DIRECTORY}/${program}/${program}"
            "-DICON=${CPACK_PAGEWISE_ICON}"
            "-DOUTFILE=${output}"
            "${CPACK_PAGEWISE_INSTALLER_SCRIPT}"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "makensis could not make ${output}")
    endif()
    list(APPEND built "${output}")
endforeach()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${built})
