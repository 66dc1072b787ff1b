# SPDX-License-Identifier: BSD-3-Clause
# Install-time part of the library's install rules (src/CMakeLists.txt).
#
# Inputs: kqt_headers, a list of "<area>|<absolute source path>|<former
# area>" (the former area empty unless the header moved), and
# kqt_includedir, the include folder below the prefix.
#
# Each public header is written to <includedir>/KQt/<area>/<name> with its
# quoted includes of other installed headers rewritten to <KQt/...>: in the
# source tree they are spelled relative to the layer folders
# ("dialogs/kqdialog.h", "kqt_export.h"), which are not on a consumer's
# include path. A quoted include of a header that is not installed stops
# the install: the installed copy could never compile. Each header also
# gets a forwarding header at its old path, <includedir>/KQt/compat/<area>/<name>;
# a header that moved to another area gets forwarding headers at
# <includedir>/KQt/<former area>/<name> and below compat/ at that path.

# Install scripts run under CMake's oldest policies; this one needs IN_LIST.
cmake_policy(PUSH)
cmake_policy(VERSION 3.21)

if(IS_ABSOLUTE "${kqt_includedir}")
    set(kqt_root "$ENV{DESTDIR}${kqt_includedir}")
else()
    set(kqt_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${kqt_includedir}")
endif()

# Every installed name, as spelled below KQt/.
set(kqt_installed kqt_export.h kqtversion.h)
foreach(entry IN LISTS kqt_headers)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 area)
    list(GET entry 1 path)
    get_filename_component(name "${path}" NAME)
    list(APPEND kqt_installed "${area}/${name}")
endforeach()

function(kqt_write_installed file content)
    if(EXISTS "${file}")
        file(READ "${file}" old)
        if(old STREQUAL content)
            message(STATUS "Up-to-date: ${file}")
            set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${file}" PARENT_SCOPE)
            return()
        endif()
    endif()
    message(STATUS "Installing: ${file}")
    file(WRITE "${file}" "${content}")
    set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${file}" PARENT_SCOPE)
endfunction()

foreach(entry IN LISTS kqt_headers)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 area)
    list(GET entry 1 path)
    get_filename_component(name "${path}" NAME)
    file(READ "${path}" text)
    string(REGEX MATCHALL "#include \"[^\"]+\"" quoted "${text}")
    list(REMOVE_DUPLICATES quoted)
    foreach(include IN LISTS quoted)
        string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${include}")
        # As the compiler looks: beside the header first, then from the root.
        if("${area}/${included}" IN_LIST kqt_installed)
            set(target "${area}/${included}")
        elseif(included IN_LIST kqt_installed)
            set(target "${included}")
        else()
            message(FATAL_ERROR "${path} includes \"${included}\", which is not an installed header")
        endif()
        string(REPLACE "${include}" "#include <KQt/${target}>" text "${text}")
    endforeach()
    kqt_write_installed("${kqt_root}/KQt/${area}/${name}" "${text}")
    set(compat_paths compat/${area})
    set(former "")
    list(LENGTH entry fields)
    if(fields GREATER 2)
        list(GET entry 2 former)
    endif()
    if(former)
        kqt_write_installed("${kqt_root}/KQt/${former}/${name}"
            "// Forwarding header: ${name} moved; new code includes <KQt/${area}/${name}>.\n#include <KQt/${area}/${name}>\n")
        list(APPEND compat_paths compat/${former})
    endif()
    foreach(folder IN LISTS compat_paths)
        kqt_write_installed("${kqt_root}/KQt/${folder}/${name}"
            "// Forwarding header: this path works with KQt::Compat; new code includes <KQt/${area}/${name}>.\n#include <KQt/${area}/${name}>\n")
    endforeach()
endforeach()
kqt_write_installed("${kqt_root}/KQt/compat/kqt_export.h" "#include <KQt/kqt_export.h>\n")

cmake_policy(POP)
