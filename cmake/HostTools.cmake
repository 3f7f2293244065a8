# The programs the build runs to make what it builds in (tools/: the editions' characters, the
# picture's pixels, the desktop icons, the catalogues). A native build runs the ones it builds; a
# cross-build cannot run its own, so it builds them for the build machine, in a build of these
# sources of their own in host-tools/ of its build folder. Not bake_glyphs: the glyphs must be
# what the target's FreeType draws, which not every architecture's draws alike (i386's and
# s390x's differ from amd64's in some edge pixels), so a cross-build runs its own through the
# emulator (src/backends/CMakeLists.txt); the build machine's is built there too, for the tests
# to ask whether the two FreeTypes agree.
#   pagewise_tool(variable bake_picture)
# sets variable to the target a custom command names in COMMAND and DEPENDS.
pagewise_editions(codes)
set(PAGEWISE_HOST_TOOLS bake_glyphs bake_picture icon_png make_icon pagewise-pages)
foreach(code ${codes})
    list(APPEND PAGEWISE_HOST_TOOLS edition_characters_${code})
endforeach()

# A native build of these sources, in dir, that builds targets; the imported executables
# ${namespace}::<target> stand for them. Its configure step has the cache entries ARGN.
function(pagewise_add_native_build name dir namespace targets)
    include(ExternalProject)
    set(locations "")
    foreach(tool IN LISTS targets)
        list(APPEND locations "${dir}/tools/${tool}")
    endforeach()
    # make's own command shares the jobs of the make that runs it; another generator's builds
    # with its own.
    if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(build "$(MAKE)" -C "${dir}" ${targets})
    else()
        set(build ${CMAKE_COMMAND} --build "${dir}" --target ${targets})
    endif()
    # Not the cross-build's compilers or flags: the build machine's own, as a release build.
    # Always asked to build: the sources it builds from are this build's, and it knows best what
    # changed; it rebuilds nothing when nothing did.
    ExternalProject_Add(${name}
        SOURCE_DIR "${PROJECT_SOURCE_DIR}"
        BINARY_DIR "${dir}"
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DPAGEWISE_BUILD_TESTS=OFF ${ARGN}
        BUILD_COMMAND ${build}
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${locations}
        INSTALL_COMMAND "")
    foreach(tool IN LISTS targets)
        add_executable(${namespace}::${tool} IMPORTED GLOBAL)
        set_target_properties(${namespace}::${tool} PROPERTIES IMPORTED_LOCATION "${dir}/tools/${tool}")
        add_dependencies(${namespace}::${tool} ${name})
    endforeach()
endfunction()

if(CMAKE_CROSSCOMPILING)
    pagewise_add_native_build(pagewise_host_tools "${PROJECT_BINARY_DIR}/host-tools" pagewise_host
        "${PAGEWISE_HOST_TOOLS}")
endif()

function(pagewise_tool variable tool)
    if(NOT tool IN_LIST PAGEWISE_HOST_TOOLS)
        message(FATAL_ERROR "pagewise_tool: ${tool} is not among the tools the build runs")
    endif()
    if(CMAKE_CROSSCOMPILING)
        set(${variable} pagewise_host::${tool} PARENT_SCOPE)
    else()
        set(${variable} ${tool} PARENT_SCOPE)
    endif()
endfunction()
