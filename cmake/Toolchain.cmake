set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_definitions(QT_NO_KEYWORDS)
# Options are passed as designated initialisers, which leave fields out on purpose.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
# When it optimises, GCC 12 takes the unused cases of std::optional and std::variant for uninitialised values.
add_compile_options($<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-maybe-uninitialized>)
# -O3 is no faster here, and its larger code counts towards the memory of every host.
add_compile_options($<$<CONFIG:Release>:-O2>)

if(KESTRELON_SANITIZERS)
    add_compile_options(-fsanitize=${KESTRELON_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KESTRELON_SANITIZERS})
endif()

if(KESTRELON_DEVELOPER_BUILD)
    set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

    find_program(KESTRELON_CCACHE ccache)
    if(KESTRELON_CCACHE)
        # These settings let checkouts in different places share one cache, precompiled headers included.
        set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
            CCACHE_PCH_EXTSUM=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${KESTRELON_CCACHE}")
    endif()

    find_program(KESTRELON_MOLD mold)
    if(KESTRELON_MOLD)
        add_link_options(-fuse-ld=mold)
    endif()
endif()

# The checksum file spares ccache from hashing the whole precompiled header for every source.
function(kestrelon_precompile target)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    file(CONFIGURE OUTPUT "CMakeFiles/${target}.dir/cmake_pch.hxx.gch.sum" CONTENT "${Qt6_VERSION} ${ARGN}\n")
endfunction()
