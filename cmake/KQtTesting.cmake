# SPDX-License-Identifier: BSD-3-Clause
# kqt_add_test(<name> SOURCES ... [LIBS ...] [TIMEOUT s] [ENVIRONMENT ...] [XVFB])
#
# Builds a QtTest executable against the library and the shared test helpers
# and registers it with CTest: offscreen platform, settings redirected to a
# private XDG_CONFIG_HOME. With XVFB the test runs on the xcb platform under
# a private Xvfb server instead, for genuine window-system input (xdotool).
function(kqt_add_test name)
    cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE KQt::KQt kqt_testsupport Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
    set(config_home ${CMAKE_BINARY_DIR}/test-config/${name})
    # Every run starts from an empty settings tree.
    set(fresh_settings sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && exec \"$@\"" ${config_home})
    if(ARG_XVFB)
        add_test(NAME ${name} COMMAND ${fresh_settings} xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
        set(platform xcb)
    else()
        add_test(NAME ${name} COMMAND ${fresh_settings} $<TARGET_FILE:${name}>)
        set(platform offscreen)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};XDG_CONFIG_HOME=${config_home};HOME=${config_home};${ARG_ENVIRONMENT}")
endfunction()
