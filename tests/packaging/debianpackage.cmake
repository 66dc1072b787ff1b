# SPDX-License-Identifier: BSD-3-Clause
# Makes the .deb with cpack from the built tree (cpack installs what is
# built; it builds nothing when the tree is up to date), unpacks it into a
# scratch root as dpkg would install it, and plays the hand-written example
# suite with the kqt-run and kqt-host found there, registered as CTest tests
# by a project that finds the package: the programs must find the unpacked
# library on their own, with no LD_LIBRARY_PATH.
file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/root)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(rc)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command} failed (${rc}):\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK}/out)
file(GLOB deb ${WORK}/out/kqt_${VERSION}_*.deb)
file(GLOB ddeb ${WORK}/out/kqt-dbgsym_${VERSION}_*.ddeb)
if(NOT deb OR NOT ddeb)
    file(GLOB made ${WORK}/out/*)
    message(FATAL_ERROR "no kqt_${VERSION} .deb and .ddeb; cpack made: ${made}")
endif()

# The control fields a package manager reads: dpkg-shlibdeps found the
# libraries' packages, and greenlet is named by hand.
run(dpkg-deb --field ${deb} Package Version Depends)
foreach(wanted "Package: kqt" "Version: ${VERSION}" "libqt6widgets6" "libpython3" "python3-greenlet")
    string(FIND "${out}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package's control fields lack ${wanted}:\n${out}")
    endif()
endforeach()

run(dpkg-deb -x ${deb} ${root})
run(dpkg-deb -x ${ddeb} ${root})
foreach(file
        usr/bin/kqt-run usr/bin/kqt-host usr/bin/kqt-attach usr/lib/libKQt.so.${VERSION} usr/lib/libkqtattach.so
        usr/include/KQt/kqtversion.h usr/include/KQt/app/kqapplication.h usr/include/KQt/compat/app/kqapplication.h
        usr/lib/pkgconfig/KQt.pc usr/lib/cmake/KQt/KQtConfig.cmake usr/lib/cmake/KQt/KQtScriptTests.cmake
        usr/share/kqt/python/kqt/py.typed usr/share/kqt/python/kqt/__init__.py)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "the package lacks /${file}")
    endif()
endforeach()

# The library is stripped; its debug information lies in the .ddeb, under
# its build id, where gdb looks for it.
set(library ${root}/usr/lib/libKQt.so.${VERSION})
run(readelf --section-headers --wide ${library})
if(out MATCHES "\\.debug_info")
    message(FATAL_ERROR "the packaged library carries debug information")
endif()
run(readelf --notes ${library})
if(NOT out MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "the library has no build id:\n${out}")
endif()
set(debug ${root}/usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)
if(NOT EXISTS ${debug})
    message(FATAL_ERROR "the .ddeb has no ${debug}")
endif()
run(readelf --section-headers --wide ${debug})
if(NOT out MATCHES "\\.debug_info")
    message(FATAL_ERROR "${debug} holds no debug information")
endif()

# The unpacked programs use the unpacked library.
set(ENV{LD_LIBRARY_PATH} "")
run(ldd ${root}/usr/bin/kqt-host)
if(NOT out MATCHES "libKQt\\.so\\.[0-9]+ => ${root}/usr/bin/\\.\\./lib/libKQt")
    message(FATAL_ERROR "the unpacked kqt-host does not load the unpacked library:\n${out}")
endif()

# A CMake project finds the unpacked package and registers the example
# suite with kqt_add_script_tests(): under ctest each script passes, played
# by the unpacked kqt-run on the unpacked kqt-host.
file(WRITE ${WORK}/suite/CMakeLists.txt "cmake_minimum_required(VERSION 3.21)
project(suite LANGUAGES CXX)
enable_testing()
find_package(KQt ${VERSION} EXACT REQUIRED)
kqt_add_script_tests(DIR ${SUITE} PATTERN test_*.py)
")
run(${CMAKE_COMMAND} -S ${WORK}/suite -B ${WORK}/suite/build -G Ninja -DCMAKE_PREFIX_PATH=${root}/usr)
run(${CMAKE_CTEST_COMMAND} --test-dir ${WORK}/suite/build -j2 --output-on-failure)
if(NOT out MATCHES "100% tests passed, 0 tests failed out of 4\n")
    message(FATAL_ERROR "the example suite did not pass under ctest:\n${out}")
endif()

# A script with a wrong expectation fails.
execute_process(COMMAND ${root}/usr/bin/kqt-run ${SUITE}/fixtures/wrong_expectation.py
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "a failing script ended kqt-run with ${rc}, not 1:\n${out}")
endif()
