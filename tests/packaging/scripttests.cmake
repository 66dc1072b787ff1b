# SPDX-License-Identifier: BSD-3-Clause
# What kqt_add_script_tests() registers, read back from CTest: which files
# of a folder become tests (the pattern, hidden files and folders left out,
# subfolders searched), their names, the kqt-run command line (a program
# path with a space survives kqt-run's splitting) and the properties.
file(REMOVE_RECURSE ${WORK})
foreach(file test_one.py sub/test_two.py helpers.py .hidden/test_three.py .test_four.py "with space/test_five.py")
    file(WRITE "${WORK}/source/scripts/${file}" "macroplay.stop()\n")
endforeach()
# CTest lists a command only when its program exists.
file(WRITE ${WORK}/bin/kqt-run "#!/bin/sh\n")
file(CHMOD ${WORK}/bin/kqt-run PERMISSIONS OWNER_READ OWNER_EXECUTE)
file(WRITE ${WORK}/source/CMakeLists.txt "
cmake_minimum_required(VERSION 3.21)
project(registration LANGUAGES NONE)
enable_testing()
add_executable(kqt-run IMPORTED)
set_target_properties(kqt-run PROPERTIES IMPORTED_LOCATION ${WORK}/bin/kqt-run)
add_executable(apphost IMPORTED)
set_target_properties(apphost PROPERTIES IMPORTED_LOCATION \"/opt/my host/apphost\")
include(${FUNCTION})
kqt_add_script_tests(DIR scripts PATTERN test_*.py HOST apphost --size 12 TIMEOUT 60 RUN_OPTIONS --strict LABELS gui)
kqt_add_script_tests(DIR scripts PREFIX attached ATTACH /usr/bin/designer TIMEOUT 0)
")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(rc)
    message(FATAL_ERROR "configuring the project failed:\n${err}")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${WORK}/build --show-only=json-v1
                RESULT_VARIABLE rc OUTPUT_VARIABLE json)
if(rc)
    message(FATAL_ERROR "ctest --show-only failed")
endif()

# One line per test: name | command words joined by ! | properties.
set(found "")
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${json}" tests ${i} name)
    string(JSON words LENGTH "${json}" tests ${i} command)
    math(EXPR last_word "${words} - 1")
    set(command "")
    foreach(w RANGE ${last_word})
        string(JSON word GET "${json}" tests ${i} command ${w})
        list(APPEND command "${word}")
    endforeach()
    list(JOIN command "!" command)
    set(properties "")
    string(JSON property_count LENGTH "${json}" tests ${i} properties)
    math(EXPR last_property "${property_count} - 1")
    foreach(p RANGE ${last_property})
        string(JSON property GET "${json}" tests ${i} properties ${p} name)
        string(JSON value GET "${json}" tests ${i} properties ${p} value)
        if(property STREQUAL "WORKING_DIRECTORY")
            file(RELATIVE_PATH value ${WORK}/source "${value}")
        else()
            # JSON as this CMake spells it: [ "gui" ], 90.0.
            string(REGEX REPLACE "[ \n]|\\.0$" "" value "${value}")
        endif()
        list(APPEND properties "${property}=${value}")
    endforeach()
    list(FILTER properties INCLUDE REGEX "^(WORKING_DIRECTORY|TIMEOUT|LABELS)=")
    list(SORT properties)
    string(APPEND found "${name} | ${command} | ${properties}\n")
endforeach()

set(host_words "--host!\"/opt/my host/apphost\" \"--size\" \"12\"!--timeout!60!--strict")
set(wanted "\
scripts/sub/test_two.py | ${WORK}/bin/kqt-run!${host_words}!sub/test_two.py | LABELS=[\"gui\"];TIMEOUT=90;WORKING_DIRECTORY=scripts
scripts/test_one.py | ${WORK}/bin/kqt-run!${host_words}!test_one.py | LABELS=[\"gui\"];TIMEOUT=90;WORKING_DIRECTORY=scripts
scripts/with space/test_five.py | ${WORK}/bin/kqt-run!${host_words}!with space/test_five.py | LABELS=[\"gui\"];TIMEOUT=90;WORKING_DIRECTORY=scripts
attached/helpers.py | ${WORK}/bin/kqt-run!--attach!\"/usr/bin/designer\"!--timeout!0!helpers.py | WORKING_DIRECTORY=scripts
attached/sub/test_two.py | ${WORK}/bin/kqt-run!--attach!\"/usr/bin/designer\"!--timeout!0!sub/test_two.py | WORKING_DIRECTORY=scripts
attached/test_one.py | ${WORK}/bin/kqt-run!--attach!\"/usr/bin/designer\"!--timeout!0!test_one.py | WORKING_DIRECTORY=scripts
attached/with space/test_five.py | ${WORK}/bin/kqt-run!--attach!\"/usr/bin/designer\"!--timeout!0!with space/test_five.py | WORKING_DIRECTORY=scripts
")
if(NOT found STREQUAL wanted)
    message(FATAL_ERROR "registered:\n${found}\nwanted:\n${wanted}")
endif()
