# SPDX-License-Identifier: BSD-3-Clause
# Installs the built library into a scratch prefix (stripped, as a release
# is installed), builds the host that the README's "Using it from a host"
# section shows, exactly as written there, plays and records with it, and
# runs its CTest tests: the scripts that kqt_add_script_tests registers,
# played on the host and attached to a program built without KQt, and a
# program built from what pkg-config says.
file(REMOVE_RECURSE ${WORK})

file(READ ${README} readme)
string(FIND "${readme}" "## Using it from a host" start)
if(start EQUAL -1)
    message(FATAL_ERROR "README.md has no section \"Using it from a host\"")
endif()
string(SUBSTRING "${readme}" ${start} -1 section)
string(REGEX MATCH "```cmake\n([^`]*)```" found "${section}")
set(cmake_lines "${CMAKE_MATCH_1}")
string(REGEX MATCH "```cpp\n([^`]*)```" found "${section}")
set(cpp_lines "${CMAKE_MATCH_1}")
if(NOT cmake_lines OR NOT cpp_lines)
    message(FATAL_ERROR "the README's host section lacks its cmake or cpp block")
endif()
file(READ ${SOURCE}/CMakeLists.txt.in project)
file(READ ${SOURCE}/checks.cmake checks)
file(WRITE ${WORK}/source/CMakeLists.txt "${project}${cmake_lines}${checks}")
file(WRITE ${WORK}/source/main.cpp "${cpp_lines}")
file(COPY ${SOURCE}/mywindow.h ${SOURCE}/plainhost.cpp ${SOURCE}/pkgconfig_version.cpp ${SOURCE}/formerpaths.cpp ${SCRIPTS}
     DESTINATION ${WORK}/source)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/prefix --strip
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc)
    message(FATAL_ERROR "install failed: ${rc}\n${out}")
endif()
set(ENV{PKG_CONFIG_PATH} ${WORK}/prefix/lib/pkgconfig)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G Ninja
                        -DCMAKE_PREFIX_PATH=${WORK}/prefix -DCMAKE_BUILD_TYPE=Release
                        -DKQT_EXPECTED_VERSION=${VERSION}
                RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "configuring the consumer failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE rc)
if(rc)
    message(FATAL_ERROR "building the consumer failed: ${rc}")
endif()

# scripts/ and attached/: greets.py and fails.py each; pkgconfig_version.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${WORK}/build --output-on-failure
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc OR NOT out MATCHES "100% tests passed, 0 tests failed out of 5\n")
    message(FATAL_ERROR "the consumer's tests did not pass:\n${out}")
endif()

set(host ${WORK}/build/myhost)
# script: exit status wanted
foreach(run "greets.py:0" "fails.py:1" "missing.py:2")
    string(REPLACE ":" ";" run "${run}")
    list(GET run 0 script)
    list(GET run 1 wanted)
    execute_process(COMMAND ${host} --play ${SCRIPTS}/${script} RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc STREQUAL wanted)
        message(FATAL_ERROR "playing ${script} ended with ${rc}, not ${wanted}:\n${err}")
    endif()
endforeach()

# A recording ended by SIGTERM ends cleanly, with its footer. The signal comes
# late enough for a loaded machine to have started the host.
set(recording ${WORK}/recorded.py)
execute_process(COMMAND timeout --preserve-status -s TERM 10 ${host} --record ${recording}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "the recording ended with ${rc}:\n${err}")
endif()
file(READ ${recording} recorded)
if(NOT recorded MATCHES "^# -+\n# MACROPLAY RECORDED SCRIPT VERSION 1.00\n.*macroplay.stop\\(\\)\n$")
    message(FATAL_ERROR "the recording is not a complete script:\n${recorded}")
endif()
