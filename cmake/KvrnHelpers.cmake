# One helper per kind of target, so that each subsystem's CMakeLists.txt is a list of
# sources and dependencies.

function(kvrn_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(KVRN_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(KVRN_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(KVRN_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS)
endfunction()

# kvrn_add_library(name SOURCES ... DEPENDS ...)
function(kvrn_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    kvrn_target_defaults(${name})
endfunction()

# kvrn_add_program(name SOURCES ... DEPENDS ...): an executable in the program folder.
function(kvrn_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    kvrn_target_defaults(${name})
endfunction()

# kvrn_add_test(name SOURCES ... DEPENDS ...): a QtTest executable run by CTest.
function(kvrn_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPENDS})
    target_compile_definitions(${name} PRIVATE
        KVRN_PROGRAM_DIR="${KVRN_PROGRAM_DIR}"
        KVRN_TEST_DIR="${CMAKE_BINARY_DIR}/tests"
        KVRN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    kvrn_target_defaults(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# kvrn_add_benchmark(name SOURCES ... DEPENDS ...): a Google Benchmark executable,
# built but not part of the test run.
function(kvrn_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPENDS})
    kvrn_target_defaults(${name})
endfunction()

# kvrn_add_fuzzer(name SOURCES ... DEPENDS ...): a libFuzzer target (clang, KVRN_FUZZ=ON).
function(kvrn_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    kvrn_target_defaults(${name})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
