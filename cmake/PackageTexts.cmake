# What the packages say of an edition, in each language that has packaging texts
# (packaging/languages/<language>.cmake): filled in for one edition of the table, for its menu
# entry, software-centre file, manual pages, Debian description and Windows readme.

# Sets variable to the languages the packages are written in: English, which every package has,
# then the language of each edition shipped, each once, in the table's order.
function(pagewise_package_languages variable)
    set(languages en)
    pagewise_editions(shipped PACKAGED)
    foreach(code ${shipped})
        get_property(language GLOBAL PROPERTY PAGEWISE_EDITION_${code}_LANGUAGE)
        if(NOT language IN_LIST languages)
            list(APPEND languages ${language})
        endif()
    endforeach()
    set(${variable} ${languages} PARENT_SCOPE)
endfunction()

# Sets, in the caller, each TEXT_<key> of the language's texts with the edition's @PROGRAM@,
# @COMMAND@, @EDITION@ and @MANUAL@ filled in (@LIST@ stays for the caller), TEXT_NAMED to
# whether the language names the edition at all (one that does not has no texts for it), and
# TEXT_NAMED_EDITION and TEXT_NAMED_MANUAL to the names.
function(pagewise_package_texts language code)
    set(file "${PROJECT_SOURCE_DIR}/packaging/languages/${language}.cmake")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "${file} is missing: the packages' texts in ${language}")
    endif()
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    # Only this language's texts: none of another that the caller was given before.
    get_cmake_property(variables VARIABLES)
    foreach(variable ${variables})
        if(variable MATCHES "^TEXT_")
            unset(${variable})
        endif()
    endforeach()
    include("${file}")
    pagewise_edition_row(${code})
    set(NAME "${EDITION_NAME}")
    set(PROGRAM "${EDITION_PROGRAM}")
    set(COMMAND "${EDITION_COMMAND}")
    set(LIST "@LIST@")
    set(TEXT_NAMED FALSE PARENT_SCOPE)
    foreach(kind EDITION MANUAL)
        if(DEFINED TEXT_${kind}_${code})
            set(${kind} "${TEXT_${kind}_${code}}")
        elseif(DEFINED TEXT_${kind})
            string(CONFIGURE "${TEXT_${kind}}" ${kind} @ONLY)
        else()
            return()
        endif()
    endforeach()
    set(TEXT_NAMED TRUE PARENT_SCOPE)
    set(TEXT_NAMED_EDITION "${EDITION}" PARENT_SCOPE)
    set(TEXT_NAMED_MANUAL "${MANUAL}" PARENT_SCOPE)
    get_cmake_property(variables VARIABLES)
    foreach(variable ${variables})
        if(variable MATCHES "^TEXT_" AND NOT variable MATCHES "^TEXT_(EDITION|MANUAL|NAMED)(_|$)")
            string(CONFIGURE "${${variable}}" value @ONLY)
            set(${variable} "${value}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Sets variable to the language's item TEXT_<item> for each edition shipped beside code that the
# language names, one after the other, joined by separator.
function(pagewise_package_list variable language code item separator)
    # Joined as strings: an item may hold a semicolon, which a CMake list would split at.
    set(items "")
    pagewise_editions(shipped PACKAGED)
    foreach(other ${shipped})
        if(NOT other STREQUAL code)
            pagewise_package_texts(${language} ${other})
            if(TEXT_NAMED)
                if(NOT items STREQUAL "")
                    string(APPEND items "${separator}")
                endif()
                string(APPEND items "${TEXT_${item}}")
            endif()
        endif()
    endforeach()
    set(${variable} "${items}" PARENT_SCOPE)
endfunction()
