# Build options every target of the project takes, as one usage requirement:
# each target links auto::options PRIVATE, which gives it the warnings, the
# 64-bit file offsets and, when asked for, the sanitizers and the coverage
# instrumentation. A static
# library passes the link options on to whatever links it.
#
#   AUTO_SANITIZERS  sanitizers to build with, a list such as "address;undefined"
#                    (the asan preset) or "fuzzer-no-link;address;undefined"
#                    (the fuzz preset); errors are never recovered from
#   AUTO_COVERAGE    gcov instrumentation for `make coverage`

set(AUTO_SANITIZERS "" CACHE STRING "Sanitizers to build every target with, e.g. address;undefined")
option(AUTO_COVERAGE "Instrument every target for gcov line and branch coverage" OFF)

add_library(auto_options INTERFACE)
add_library(auto::options ALIAS auto_options)

target_compile_options(auto_options INTERFACE -Wall -Wextra)
# 64-bit off_t and stat on 32-bit systems too (i386, armel), where glibc's
# default is 32 bits and stat fails with EOVERFLOW on a file of 2 GiB or more.
# The sources that use off_t hold a static_assert on it.
target_compile_definitions(auto_options INTERFACE _FILE_OFFSET_BITS=64)

if(AUTO_SANITIZERS)
    list(JOIN AUTO_SANITIZERS "," auto_sanitizer_list)
    target_compile_options(auto_options INTERFACE
        -fsanitize=${auto_sanitizer_list} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(auto_options INTERFACE -fsanitize=${auto_sanitizer_list})
endif()

if(AUTO_COVERAGE)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "AUTO_COVERAGE needs g++ (gcov)")
    endif()
    target_compile_options(auto_options INTERFACE --coverage)
    target_link_options(auto_options INTERFACE --coverage)
endif()

# Fails the configuration when a target built from the project's own sources
# does not link auto::options, so that no target is left out of the
# sanitizer or coverage build by mistake.
function(auto_check_options directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        get_target_property(libraries ${target} LINK_LIBRARIES)
        if(NOT "auto::options" IN_LIST libraries)
            message(FATAL_ERROR "Target ${target} (${directory}) does not link auto::options")
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        auto_check_options(${subdirectory})
    endforeach()
endfunction()
