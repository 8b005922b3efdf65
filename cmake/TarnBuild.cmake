# Build settings shared by every target: warnings, sanitizers, and the helpers that
# declare libraries, programs and test suites.

if(CMAKE_BUILD_TYPE STREQUAL "" AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# Numbers are printed and parsed with '.' only; no fast-math anywhere.
add_compile_options(-Wall -Wextra -fno-fast-math)
# __FILE__ names a file from the source folder, not from the root: batched files, which are
# included by their full path, then preprocess the same in every clone, so the compiler cache
# serves a clone in another folder (ccache leaves the map's value out of its hash).
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
# A delete that knows the block's size calls operator delete with it, as g++ does: clang (the
# fuzz build's compiler) does so only when asked.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fsized-deallocation>)
endif()
# The tests' builds fail on a warning. No other project's files compile here: the libraries
# built from source for Windows are built apart (scripts/windows/build-deps.sh).
if(TARN_WERROR)
    add_compile_options(-Werror)
endif()

# <windows.h> must not define min and max as macros. pkg-config sees only the packages
# built for the Windows target.
if(WIN32)
    add_compile_definitions(NOMINMAX)
    set(ENV{PKG_CONFIG_LIBDIR} "${TARN_WINDOWS_DEPS}/lib/pkgconfig")
    # Release programs are what a Windows user receives: stripped of their symbols.
    add_link_options($<$<CONFIG:Release>:-s>)
endif()

# lld links the Linux programs about twice as fast as the default linker (the sanitizer
# build's test programs most of all). TARN_LLD=OFF keeps the default linker.
option(TARN_LLD "Link with lld where it is installed (not for Windows)" ON)
find_program(TARN_LLD_PROGRAM ld.lld)
if(TARN_LLD AND TARN_LLD_PROGRAM AND NOT WIN32)
    add_link_options(-fuse-ld=lld)
endif()

if(TARN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # The sanitizers' records of each check put millions of pointers in a program: linked
    # position-independent, each start relocates them all, half the time of a short run.
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# Where `cmake --install` puts the programs and the game's files. On Windows everything goes
# into one folder that a user can zip, with the game's "picture" and "sound" folders beside
# game.exe; elsewhere the programs go to bin and the game's files to share/tarnwick/game.
if(WIN32)
    set(TARN_INSTALL_PROGRAMS .)
    set(TARN_INSTALL_GAME_FILES .)
else()
    set(TARN_INSTALL_PROGRAMS bin)
    set(TARN_INSTALL_GAME_FILES share/tarnwick/game)
endif()

# tarn_add_library(<name> [HEADER_ONLY] SOURCES ... [LIBS ...])
# One static library per source folder (the player's actions join the behaviours' library,
# as the two need each other). Every target includes from the repository root, so an include
# names its folder: #include "engine/core/tarnString.h".
function(tarn_add_library name)
    cmake_parse_arguments(ARG "HEADER_ONLY" "" "SOURCES;LIBS" ${ARGN})
    if(ARG_HEADER_ONLY)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
        tarn_compile_windows_files_alone(${ARG_SOURCES})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    endif()
endfunction()

# tarn_cap_library_allocations(<name> SLOTS <set> NAMES <names header>
#                              LIBRARIES <archive or library target> ...)
# An interface library of copies of static libraries whose calls of the allocation functions
# lead through the slots of the slot set <set> (Windows: player/memory/librarySlotSetWin32.cpp),
# which a program points elsewhere (player/memory/librarySlotsWin32.cpp) and which lead to the
# functions themselves until it does. In each copy every name of the header (in
# player/memory) becomes tarn_<set>_<name> and its import pointer __imp_<name> becomes
# __imp_tarn_<set>_<name>, as the C compiler writes C names (with a leading underscore for
# 32-bit x86). The copies are made again when a library or the names change. Every library of a
# set, from every call, leads through the set's one library of slots, which knows them by their
# file names.
function(tarn_cap_library_allocations name)
    cmake_parse_arguments(ARG "" "SLOTS;NAMES" "LIBRARIES" ${ARGN})
    set(names_file ${PROJECT_SOURCE_DIR}/player/memory/${ARG_NAMES})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${names_file})
    file(STRINGS ${names_file} slots REGEX "^TARN_LIBRARY_SLOT\\(")
    set(symbol_prefix "")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(symbol_prefix _)
    endif()
    set(renames "")
    foreach(slot IN LISTS slots)
        string(REGEX REPLACE "^TARN_LIBRARY_SLOT\\(([A-Za-z0-9_]+)\\).*" "\\1" called ${slot})
        set(from ${symbol_prefix}${called})
        set(to ${symbol_prefix}tarn_${ARG_SLOTS}_${called})
        string(APPEND renames "${from} ${to}\n__imp_${from} __imp_${to}\n")
    endforeach()
    set(slot_library tarn_${ARG_SLOTS}_library_slots)
    if(NOT TARGET ${slot_library})
        add_library(${slot_library} STATIC ${PROJECT_SOURCE_DIR}/player/memory/librarySlotSetWin32.cpp)
        target_include_directories(${slot_library} PRIVATE ${PROJECT_SOURCE_DIR})
        set(files "$<TARGET_PROPERTY:${slot_library},TARN_LIBRARY_SLOT_FILES>")
        target_compile_definitions(${slot_library} PRIVATE
            TARN_LIBRARY_SLOT_SET=${ARG_SLOTS}
            "TARN_LIBRARY_SLOT_NAMES=\"player/memory/${ARG_NAMES}\""
            "TARN_LIBRARY_SLOT_FILES=\"$<JOIN:${files},\"$<COMMA>\">\"")
    endif()
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name})
    file(GENERATE OUTPUT ${folder}/renames.txt CONTENT "${renames}")
    set(copies "")
    foreach(library IN LISTS ARG_LIBRARIES)
        if(TARGET ${library})
            set(archive $<TARGET_FILE:${library}>)
            set(copy ${folder}/${CMAKE_STATIC_LIBRARY_PREFIX}${library}${CMAKE_STATIC_LIBRARY_SUFFIX})
        else()
            set(archive ${library})
            get_filename_component(file ${library} NAME)
            set(copy ${folder}/${file})
        endif()
        get_filename_component(copy_name ${copy} NAME)
        set_property(TARGET ${slot_library} APPEND PROPERTY TARN_LIBRARY_SLOT_FILES ${copy_name})
        add_custom_command(OUTPUT ${copy}
                           COMMAND ${CMAKE_OBJCOPY} --redefine-syms=${folder}/renames.txt ${archive} ${copy}
                           DEPENDS ${library} ${folder}/renames.txt
                           COMMENT "Leading the allocations of ${library} through the slots of ${ARG_SLOTS}"
                           VERBATIM)
        list(APPEND copies ${copy})
    endforeach()
    add_custom_target(${name}_copies DEPENDS ${copies})
    add_library(${name} INTERFACE)
    add_dependencies(${name} ${name}_copies)
    # The slots after the copies, which call them.
    target_link_libraries(${name} INTERFACE ${copies} ${slot_library})
endfunction()

# tarn_add_program(<name> SOURCES ... [LIBS ...])
function(tarn_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    tarn_compile_windows_files_alone(${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# tarn_compile_windows_files_alone(<file> ...)
# The Windows builds compile in batches, and the Linux Release build, which compiles each file on
# its own, never sees the Windows seams (named ...Win32.cpp or ...WGL.cpp): they compile on their
# own in a Windows build, so that some build compiles every file alone. Other Windows-only files
# are named to tarn_compile_alone where their folder lists them.
function(tarn_compile_windows_files_alone)
    if(NOT WIN32)
        return()
    endif()
    foreach(file ${ARGN})
        if(file MATCHES "(Win32|WGL)\\.cpp$")
            set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()

# A test that runs longer than this many seconds is taken to hang: a generous limit, as a
# sanitizer build's test program that starts player processes takes many minutes on a busy
# machine.
set(TARN_TEST_TIMEOUT 3600)

# tarn_add_test_suite(<name> SOURCES ... [LIBS ...] [ENVIRONMENT <VAR=value>]
#                     [OWN_PROCESS <test suite> ...] [EACH_TEST])
# One GoogleTest executable per source folder. With TARN_SPLIT_TESTS ctest runs each of its
# test suites (as its sources declare them) as a test of its own, <name>.<test suite>, in a
# working folder of its own, so that a parallel ctest runs them side by side and their waits
# overlap; with EACH_TEST (a program whose tests mostly wait for the processes they start)
# each of its tests, <name>.<test suite>.<test>. <name> itself runs whatever no such entry
# names (normally nothing). Without it
# (Windows, where the tests share wine's registry and screen) ctest runs the program whole as
# one test, but for the test suites named in OWN_PROCESS, which need a process that nothing
# else opened anything in (a device that stays open for the process): each runs as a ctest
# test of its own, <name>.<test suite>. On a failure ctest shows the program's output, which
# names each failed case; `--gtest_filter` runs one case alone. The program's ctest tests are
# in its target property TARN_TESTS. The shared test main makes the tests headless (SDL's
# offscreen video and dummy audio drivers), and TARN_TEST_DATA_FOLDER names tests/data.
# ENVIRONMENT is set for the program. With TARN_BATCH_TESTS the files compile in batches,
# except for an ALONE suite's: files that only the Windows build compiles, which compile on
# their own there, so that every file is compiled on its own by some build (tarn_compile_alone
# for single files).
function(tarn_add_test_suite name)
    cmake_parse_arguments(ARG "ALONE;EACH_TEST" "ENVIRONMENT" "SOURCES;LIBS;OWN_PROCESS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_ALONE)
        set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    elseif(TARN_BATCH_TESTS)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
    endif()
    # What a test program tests is its libraries, built as the build type says; its own files,
    # the costliest to optimise, need no optimisation to test them.
    if(TARN_UNOPTIMISED_TESTS)
        target_compile_options(${name} PRIVATE -O0)
    endif()
    # The sanitizers check the libraries; in the test programs' own files the undefined-behaviour
    # checks would cost a third or more of their compile: AddressSanitizer still sees their accesses.
    if(TARN_SANITIZE)
        target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    # Tests replace the allocation functions; freeing with the wrong one is undefined behaviour.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${name} PRIVATE -Werror=mismatched-new-delete)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarn_test_main)
    set(groups ${ARG_OWN_PROCESS})
    if(TARN_SPLIT_TESTS)
        tarn_tests_declared(declared "${ARG_EACH_TEST}" ${ARG_SOURCES})
        list(APPEND groups ${declared})
        list(REMOVE_DUPLICATES groups)
    endif()
    set(apart "")
    set(tests "")
    foreach(group ${groups})
        tarn_gtest_filter(named ${group})
        tarn_add_test_run(${name}.${group} ${name} "${ARG_ENVIRONMENT}" --gtest_filter=${named})
        if(TARN_SPLIT_TESTS)
            set(folder ${CMAKE_CURRENT_BINARY_DIR}/suites/${name}.${group})
            file(MAKE_DIRECTORY ${folder})
            set_tests_properties(${name}.${group} PROPERTIES WORKING_DIRECTORY ${folder})
        endif()
        string(APPEND apart ":${named}")
        list(APPEND tests ${name}.${group})
    endforeach()
    if(apart)
        string(SUBSTRING "${apart}" 1 -1 apart)
        tarn_add_test_run(${name} ${name} "${ARG_ENVIRONMENT}" --gtest_filter=-${apart})
    else()
        tarn_add_test_run(${name} ${name} "${ARG_ENVIRONMENT}")
    endif()
    list(APPEND tests ${name})
    set_target_properties(${name} PROPERTIES TARN_TESTS "${tests}")
endfunction()

# tarn_gtest_filter(<variable> <suite>|<suite>.<test>)
# The GoogleTest filter of a test suite's tests or of one test, also parameterised
# (Prefix/Suite.Test/0) and typed (Suite/0.Test).
function(tarn_gtest_filter variable group)
    if(group MATCHES "^([^.]+)\\.(.+)$")
        set(suite ${CMAKE_MATCH_1})
        set(test ${CMAKE_MATCH_2})
        set(${variable} "${group}:${group}/*:*/${group}:*/${group}/*:${suite}/*.${test}" PARENT_SCOPE)
    else()
        set(${variable} "${group}.*:${group}/*:*/${group}.*:*/${group}/*" PARENT_SCOPE)
    endif()
endfunction()

# tarn_tests_declared(<variable> <each test> <source> ...)
# The GoogleTest test suites that the sources declare (TEST, TEST_F, TEST_P, TYPED_TEST,
# TYPED_TEST_P), each once, in the order of their first test; with <each test> true their
# tests instead, as <suite>.<test>.
function(tarn_tests_declared variable each_test)
    set(declared "")
    foreach(source ${ARGN})
        get_filename_component(path ${source} ABSOLUTE)
        if(NOT EXISTS ${path})
            continue()
        endif()
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
        file(READ ${path} text)
        set(name "[A-Za-z_][A-Za-z0-9_]*")
        set(space "[ \t\r\n]*")
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(TYPED_)?TEST(_F|_P)?\\(${space}${name}${space},${space}${name}"
               found "${text}")
        foreach(declaration ${found})
            string(REGEX REPLACE ".*\\(${space}(${name})${space},${space}(${name})$" "\\1.\\2" test "${declaration}")
            if(NOT each_test)
                string(REGEX REPLACE "\\..*" "" test ${test})
            endif()
            list(APPEND declared ${test})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES declared)
    set(${variable} ${declared} PARENT_SCOPE)
endfunction()

# tarn_build_paths(<target> <NAME> <path> ...)
# Defines each NAME, declared in tests/support/buildPaths.h, as its path (generator expressions
# allowed) in a source file generated for the target. A path of the clone in a compile
# definition would make every file of the target compile differently in each clone, and the
# compiler cache serve none of them to another.
function(tarn_build_paths target)
    set(content "#include \"tests/support/buildPaths.h\"\n\n")
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs name path)
        string(APPEND content "const char ${name}[] = \"${path}\";\n")
    endwhile()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}BuildPaths.cpp)
    file(GENERATE OUTPUT ${file} CONTENT "${content}")
    target_sources(${target} PRIVATE ${file})
    set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# tarn_compile_alone(<file> ...): files of a batched test program that compile on their own.
function(tarn_compile_alone)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# tarn_add_test_run(<test> <program> <environment> [<argument> ...])
# On Windows the program runs under wine through the exit witness (scripts/windows/wine-run.sh).
function(tarn_add_test_run test program environment)
    set(command ${program})
    if(WIN32)
        set(command ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh --test $<TARGET_FILE:tarn_exit_witness>
            $<TARGET_FILE:${program}>)
        add_dependencies(${program} tarn_exit_witness)
    endif()
    add_test(NAME ${test} COMMAND ${command} ${ARGN} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${test} PROPERTIES TIMEOUT ${TARN_TEST_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()
