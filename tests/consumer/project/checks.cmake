# SPDX-License-Identifier: BSD-3-Clause
# Appended after the README's lines: the rest of what a consumer relies on.

# One include folder, the one holding KQt/: the areas' generic folder names
# (app, macro, python ...) stay off a consumer's include path.
get_target_property(include_dirs KQt::KQt INTERFACE_INCLUDE_DIRECTORIES)
list(LENGTH include_dirs count)
if(NOT count EQUAL 1 OR NOT EXISTS "${include_dirs}/KQt/app/kqapplication.h" OR EXISTS "${include_dirs}/app")
    message(FATAL_ERROR "KQt::KQt has these include folders: ${include_dirs}")
endif()

# Each installed header compiles alone, included as a consumer includes it;
# every old path still compiles through KQt::Compat.
file(GLOB_RECURSE headers RELATIVE "${include_dirs}" "${include_dirs}/KQt/*.h")
list(FILTER headers EXCLUDE REGEX "^KQt/compat/")
foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${header}" name)
    file(CONFIGURE OUTPUT alone/${name}.cpp CONTENT "#include <${header}>\n" @ONLY)
    list(APPEND alone ${CMAKE_CURRENT_BINARY_DIR}/alone/${name}.cpp)
endforeach()
add_library(headers_alone OBJECT ${alone})
target_link_libraries(headers_alone PRIVATE KQt::KQt)

file(GLOB_RECURSE old_paths RELATIVE "${include_dirs}/KQt/compat" "${include_dirs}/KQt/compat/*.h")
list(TRANSFORM old_paths REPLACE "(.+)" "#include <\\1>")
list(JOIN old_paths "\n" old_includes)
file(CONFIGURE OUTPUT old_paths.cpp CONTENT "${old_includes}\n" @ONLY)
add_library(old_paths OBJECT ${CMAKE_CURRENT_BINARY_DIR}/old_paths.cpp)
target_link_libraries(old_paths PRIVATE KQt::Compat)
# Headers that moved to another area, at the paths they had before.
add_library(former_paths OBJECT formerpaths.cpp)
target_link_libraries(former_paths PRIVATE KQt::Compat)

# The scripts that fail must fail under ctest too.
set_tests_properties(scripts/fails.py PROPERTIES WILL_FAIL TRUE)

# The same scripts played in a Qt program built without KQt, through kqt-attach.
add_executable(plainhost plainhost.cpp mywindow.h)
target_link_libraries(plainhost PRIVATE Qt6::Widgets)
kqt_add_script_tests(DIR scripts PREFIX attached ATTACH plainhost)
set_tests_properties(attached/fails.py PROPERTIES WILL_FAIL TRUE)

# pkg-config finds the library and the version header.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KQT_PC REQUIRED IMPORTED_TARGET KQt)
add_executable(pkgconfig_version pkgconfig_version.cpp)
target_link_libraries(pkgconfig_version PRIVATE PkgConfig::KQT_PC)
add_test(NAME pkgconfig_version COMMAND pkgconfig_version)
set_tests_properties(pkgconfig_version PROPERTIES PASS_REGULAR_EXPRESSION "^${KQT_EXPECTED_VERSION} ${KQT_PC_VERSION}\n$")
