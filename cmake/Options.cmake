set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_PCH_INSTANTIATE_TEMPLATES ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

set(KESTREL_ENGINE_FLAGS -O2 CACHE STRING "Optimisation of src/engine")
set(KESTREL_GAME_FLAGS -O2 CACHE STRING "Optimisation of the game and the tools")
set(KESTREL_TEST_FLAGS -O0 CACHE STRING "Optimisation of the tests")
set(KESTREL_SANITIZERS "" CACHE STRING "The value of -fsanitize, or nothing")
option(KESTREL_LINE_TABLES "Keep file names and lines for stack traces" OFF)
option(KESTREL_LTO "Optimise the game, the driver and the bench across files as they are linked" OFF)

set(KESTREL_PACKAGE_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/package)

# Movement is single precision and must repeat exactly, so nothing may be fused or reordered.
add_compile_options(-ffp-contract=off -fno-math-errno -pthread)
add_compile_options(-Wall -Wextra -Werror -Wno-range-loop-construct -Wno-missing-field-initializers -Wno-missing-designated-field-initializers)
add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
add_compile_definitions(GLM_ENABLE_EXPERIMENTAL GLM_FORCE_CTOR_INIT)
# The programs are position-independent, and each start relocates every address that their data holds. Packed, that
# table is a few kilobytes rather than a megabyte that the loader reads, and it is applied quicker.
add_link_options(-fuse-ld=lld-19 -pthread -Wl,--as-needed -Wl,-z,pack-relative-relocs)
# Templates and inline functions that compile to the same instructions are kept once, and what nothing reaches is
# dropped: a tenth less code, and so fewer pages of it touched. Only functions whose address is never compared fold.
add_link_options(-Wl,--icf=safe -Wl,--gc-sections)
include_directories(${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools)

# Each object of the engine and the game carries its bitcode beside its code. The programs that players and the bench
# run are linked from the bitcode and optimised across files; every other program, the tests among them, links the code
# as it stands, so that no test waits for that. ThinLTO keeps that link parallel, and its cache makes a relink after a
# small change quick; a gigabyte holds the three programs many times over.
if(KESTREL_LTO)
    set(KESTREL_LTO_COMPILE_FLAGS -flto=thin -ffat-lto-objects)
    set(KESTREL_LTO_LINK_FLAGS -flto=thin -Wl,--fat-lto-objects -Wl,--thinlto-cache-dir=${PROJECT_BINARY_DIR}/lto-cache
        -Wl,--thinlto-cache-policy=cache_size_bytes=1g)
endif()

if(KESTREL_LINE_TABLES)
    add_compile_options(-gline-tables-only)
endif()
if(KESTREL_SANITIZERS)
    add_compile_options(-fsanitize=${KESTREL_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KESTREL_SANITIZERS})
    # What the tests, and the programs that they start, are run with. Without the table of what was let pass, a
    # program's standard error still ends with its own last line.
    set(KESTREL_TEST_ENVIRONMENT
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/SystemLeaks.txt:print_suppressions=0")
endif()

# These settings let checkouts in different folders share one cache, precompiled headers notwithstanding.
set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include-pch <PCH_FILE>)
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_PCH_EXTSUM=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()
