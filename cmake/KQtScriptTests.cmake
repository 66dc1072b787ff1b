# SPDX-License-Identifier: BSD-3-Clause
# kqt_add_script_tests(DIR <folder>
#                      [HOST <program> [<argument>...] | ATTACH <program> [<argument>...]]
#                      [PATTERN <glob>] [PREFIX <name>] [TIMEOUT <seconds>]
#                      [RUN_OPTIONS <kqt-run option>...] [LABELS <label>...])
#
# Registers each script below DIR as one CTest test that kqt-run plays.
#
#   DIR          the folder; a relative one is taken from the current source folder.
#                Scripts are the files below it whose names match PATTERN
#                (default *.py), hidden files and folders left out, as
#                kqt-run picks them from a folder.
#   HOST         the host program (a target or a path) and its arguments:
#                kqt-run --host "PROGRAM ARGUMENTS". Default: kqt-run's
#                default, the kqt-host installed beside it.
#   ATTACH       a Qt program built without KQt, played through kqt-attach:
#                kqt-run --attach "PROGRAM ARGUMENTS".
#   PREFIX       the first part of the test names (default: DIR's name);
#                each test is named PREFIX/<script path below DIR>, for
#                example gui/dialogs/test_open.py.
#   TIMEOUT      seconds before kqt-run stops a script as hung (kqt-run
#                --timeout; 0 for no limit); CTest's own limit is half a
#                minute longer, so that kqt-run reports the hang with its
#                evidence first.
#   RUN_OPTIONS  more kqt-run options, such as --xvfb, --strict or
#                --artifacts <folder> (evidence lands in <folder>/<script path>/).
#   LABELS       CTest labels of the tests.
#
# Each test runs in DIR, so a script's path, and its evidence folder, is its
# path below DIR. kqt-run is KQt::kqt-run from find_package(KQt), or the
# kqt-run target in KQt's own build tree.
function(kqt_add_script_tests)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "DIR;PATTERN;PREFIX;TIMEOUT" "HOST;ATTACH;RUN_OPTIONS;LABELS")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "kqt_add_script_tests: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_DIR)
        message(FATAL_ERROR "kqt_add_script_tests: DIR is required")
    endif()
    if(ARG_HOST AND ARG_ATTACH)
        message(FATAL_ERROR "kqt_add_script_tests: HOST and ATTACH exclude each other")
    endif()
    get_filename_component(dir "${ARG_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT IS_DIRECTORY "${dir}")
        message(FATAL_ERROR "kqt_add_script_tests: ${dir} is not a folder")
    endif()
    if(NOT ARG_PATTERN)
        set(ARG_PATTERN "*.py")
    endif()
    if(NOT DEFINED ARG_PREFIX)
        get_filename_component(ARG_PREFIX "${dir}" NAME)
    endif()

    if(TARGET KQt::kqt-run)
        set(runner KQt::kqt-run)
    elseif(TARGET kqt-run)
        set(runner kqt-run)
    else()
        message(FATAL_ERROR "kqt_add_script_tests: no kqt-run (find_package(KQt) first)")
    endif()
    set(command $<TARGET_FILE:${runner}>)
    foreach(option HOST ATTACH)
        if(NOT ARG_${option})
            continue()
        endif()
        # kqt-run splits the program's command line at spaces outside
        # double quotes, so every word is quoted.
        set(words "")
        foreach(word IN LISTS ARG_${option})
            if(word MATCHES "\"")
                message(FATAL_ERROR "kqt_add_script_tests: ${option} word ${word} holds a double quote")
            endif()
            if(NOT words AND TARGET "${word}")
                set(word "$<TARGET_FILE:${word}>")
            endif()
            list(APPEND words "\"${word}\"")
        endforeach()
        string(TOLOWER ${option} name)
        list(JOIN words " " words)
        list(APPEND command --${name} "${words}")
    endforeach()
    if(DEFINED ARG_TIMEOUT)
        list(APPEND command --timeout ${ARG_TIMEOUT})
    endif()
    list(APPEND command ${ARG_RUN_OPTIONS})

    file(GLOB_RECURSE scripts LIST_DIRECTORIES false CONFIGURE_DEPENDS RELATIVE "${dir}" "${dir}/${ARG_PATTERN}")
    list(FILTER scripts EXCLUDE REGEX "(^|/)\\.")
    list(SORT scripts)
    if(NOT scripts)
        message(WARNING "kqt_add_script_tests: no ${ARG_PATTERN} below ${dir}")
    endif()
    foreach(script IN LISTS scripts)
        set(test "${ARG_PREFIX}/${script}")
        add_test(NAME "${test}" COMMAND ${command} "${script}" WORKING_DIRECTORY "${dir}")
        if(ARG_TIMEOUT)
            math(EXPR limit "${ARG_TIMEOUT} + 30")
            set_tests_properties("${test}" PROPERTIES TIMEOUT ${limit})
        endif()
        if(ARG_LABELS)
            set_tests_properties("${test}" PROPERTIES LABELS "${ARG_LABELS}")
        endif()
    endforeach()
endfunction()
