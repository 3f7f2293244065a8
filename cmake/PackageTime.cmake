# The time every file in a package is stamped with: the date of the packaging changelog's entry,
# so that the same sources make the same packages, byte for byte, whenever they are made. A
# SOURCE_DATE_EPOCH in cpack's environment wins, as reproducible builds expect. A zip keeps
# local times, so the packages are made in UTC wherever the packager lives.
file(STRINGS "${PROJECT_SOURCE_DIR}/packaging/changelog.in" trailer REGEX "^ -- ")
string(REGEX REPLACE "^ -- [^ ]+  " "" released "${trailer}")
execute_process(COMMAND date -u -d "${released}" +%s OUTPUT_VARIABLE PAGEWISE_RELEASE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR NOT PAGEWISE_RELEASE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "packaging/changelog.in: cannot read the date of \"${trailer}\"")
endif()
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/package_time.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}" CONTENT "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${PAGEWISE_RELEASE_EPOCH})
endif()
set(ENV{TZ} UTC)
")
