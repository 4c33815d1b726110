# How a folder declares what it builds. Sources are found by looking, so adding a file needs no edit here.

set(KESTREL_COMMON_HEADERS
    algorithm array atomic bit charconv chrono cmath concepts condition_variable coroutine cstdint cstring deque
    filesystem fstream functional limits list map memory mutex numeric optional ranges set span sstream string
    string_view thread typeindex unordered_map unordered_set utility variant vector
    boost/describe.hpp boost/mp11.hpp fmt/format.h glm/glm.hpp glm/gtc/quaternion.hpp)

# One precompiled header per optimisation level, as the compiler refuses to mix them.
function(_kestrel_precompile kind)
    set(target precompiled_${kind})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${target}.cpp CONTENT "")
    add_library(${target} OBJECT ${PROJECT_BINARY_DIR}/${target}.cpp)
    target_compile_options(${target} PRIVATE ${KESTREL_${kind}_FLAGS})
    if(NOT kind STREQUAL "TEST")
        target_compile_options(${target} PRIVATE ${KESTREL_LTO_COMPILE_FLAGS})
    endif()
    target_link_libraries(${target} PRIVATE fmt::fmt)
    list(TRANSFORM ARGN REPLACE "(.+)" "<\\1>" OUTPUT_VARIABLE headers)
    target_precompile_headers(${target} PRIVATE ${headers})
    # ccache hashes this text in place of the precompiled file, whose bytes depend on the folder.
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx.pch.sum
         CONTENT "${ARGN} ${CMAKE_CXX_COMPILER_VERSION} ${fmt_VERSION} ${Boost_VERSION} ${GTest_VERSION}")
endfunction()
_kestrel_precompile(ENGINE ${KESTREL_COMMON_HEADERS})
_kestrel_precompile(GAME ${KESTREL_COMMON_HEADERS})
_kestrel_precompile(TEST ${KESTREL_COMMON_HEADERS} gtest/gtest.h gmock/gmock.h)
target_link_libraries(precompiled_TEST PRIVATE GTest::gmock)

# Adds the nearest folders below `folder` that have a CMakeLists.txt.
function(kestrel_add_folders folder)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH directory)
        add_subdirectory(${directory})
    endforeach()
endfunction()

# The .cpp files of the current folder and of those sub-folders that have no CMakeLists.txt of their own.
function(_kestrel_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
    file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *CMakeLists.txt)
    list(REMOVE_ITEM lists CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH directory)
        list(FILTER sources EXCLUDE REGEX "^${directory}/")
    endforeach()
    if(NOT sources)
        set(sources ${PROJECT_BINARY_DIR}/precompiled_GAME.cpp)
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(_kestrel_configure target kind)
    cmake_parse_arguments(arg "" "" "LINKS;PRIVATE;SOURCES" ${ARGN})
    if(NOT arg_SOURCES)
        _kestrel_sources(arg_SOURCES)
    endif()
    target_sources(${target} PRIVATE ${arg_SOURCES})
    target_compile_options(${target} PRIVATE ${KESTREL_${kind}_FLAGS})
    if(NOT kind STREQUAL "TEST")
        target_compile_options(${target} PRIVATE ${KESTREL_LTO_COMPILE_FLAGS})
    endif()
    target_precompile_headers(${target} REUSE_FROM precompiled_${kind})
    target_link_libraries(${target} PUBLIC fmt::fmt ${arg_LINKS} PRIVATE ${arg_PRIVATE})
endfunction()

# kestrel_library(name [LINKS public...] [PRIVATE private...] [SOURCES files...])
function(kestrel_library name)
    add_library(${name} STATIC)
    if(name MATCHES "^engine_")
        _kestrel_configure(${name} ENGINE ${ARGN})
    else()
        _kestrel_configure(${name} GAME ${ARGN})
    endif()
endfunction()

# kestrel_program(name [LINK_TIME_OPTIMISED] ...), with the arguments of kestrel_library. LINK_TIME_OPTIMISED is for
# the programs that players and the bench run: with KESTREL_LTO they are optimised across files as they are linked.
function(kestrel_program name)
    cmake_parse_arguments(arg "LINK_TIME_OPTIMISED" "" "" ${ARGN})
    add_executable(${name})
    _kestrel_configure(${name} GAME ${arg_UNPARSED_ARGUMENTS})
    if(arg_LINK_TIME_OPTIMISED)
        target_link_options(${name} PRIVATE ${KESTREL_LTO_LINK_FLAGS})
    endif()
endfunction()

# kestrel_tests(name ...), with the arguments of kestrel_library. CTest runs each test in a process of its own.
include(GoogleTest)
function(kestrel_tests name)
    add_executable(${name})
    _kestrel_configure(${name} TEST ${ARGN})
    target_link_libraries(${name} PRIVATE test_support GTest::gmock_main)
    # A parameterised case is named by its suite's generator alone, never by its printed value: that may be the
    # bytes of a record, addresses and all.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 900 ENVIRONMENT "${KESTREL_TEST_ENVIRONMENT}")
endfunction()
