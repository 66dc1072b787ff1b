# SPDX-License-Identifier: BSD-3-Clause
# How the areas of src/ add their files to the library's layers
# (src/CMakeLists.txt; tests/layers configures a small tree with it too).
#
# Inputs: kqt_source_root, the folder holding one folder per area;
# kqt_area_layer_<area>, the layer of each top-level area folder;
# kqt_header_root and kqt_public_include, where the forwarding headers go;
# one object library kqt_<layer> per layer.

# A forwarding header at <layer folder>/<area>/<name> for each of `headers`.
function(kqt_forward_headers folder area)
    foreach(header IN LISTS ARGN)
        get_filename_component(name ${header} NAME)
        get_filename_component(path ${header} ABSOLUTE)
        file(CONFIGURE OUTPUT ${folder}/${area}/${name} CONTENT "#include \"${path}\"\n" @ONLY)
    endforeach()
endfunction()

# kqt_add_sources(<area> SOURCES ... [INTERNAL ...] HEADERS ... [FORMER_AREA <area>])
#
# Adds the files of the folder <kqt_source_root>/<area> to the layer of its
# top-level folder. HEADERS are public and install under KQt/<area>;
# INTERNAL headers are seen by the layers above but not installed; private
# headers (*_p.h) among SOURCES are seen by their own layer only.
# FORMER_AREA names the area the HEADERS were installed under before they
# moved: forwarding headers keep that path working.
#
# A file outside the area's folder is refused: the compiler finds a quoted
# include beside the including file before it looks at the layer's include
# paths, so a file in another layer's folder could include that layer's
# headers by their bare names, whatever the rule says.
function(kqt_add_sources area)
    cmake_parse_arguments(ARG "" "FORMER_AREA" "SOURCES;INTERNAL;HEADERS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "kqt_add_sources(${area}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    string(REGEX REPLACE "/.*" "" top "${area}")
    set(layer ${kqt_area_layer_${top}})
    if(NOT layer)
        message(FATAL_ERROR "kqt_add_sources(${area}): the folder ${top} belongs to no layer (kqt_area_layer_${top})")
    endif()
    foreach(file IN LISTS ARG_SOURCES ARG_INTERNAL ARG_HEADERS)
        get_filename_component(path ${file} ABSOLUTE)
        file(RELATIVE_PATH below ${kqt_source_root}/${area} ${path})
        if(below MATCHES "^\\.\\./" OR IS_ABSOLUTE "${below}")
            message(FATAL_ERROR "kqt_add_sources(${area}): ${file} lies outside the folder ${area}; "
                "a file belongs to the layer of the folder it lies in")
        endif()
    endforeach()
    target_sources(kqt_${layer} PRIVATE ${ARG_SOURCES} ${ARG_INTERNAL} ${ARG_HEADERS})
    set(private_headers ${ARG_SOURCES})
    list(FILTER private_headers INCLUDE REGEX "\\.h$")
    kqt_forward_headers(${kqt_header_root}/${layer} ${area} ${ARG_HEADERS} ${ARG_INTERNAL})
    kqt_forward_headers(${kqt_header_root}/${layer}-private ${area} ${private_headers})
    kqt_forward_headers(${kqt_public_include}/KQt ${area} ${ARG_HEADERS})
    foreach(header IN LISTS ARG_HEADERS)
        get_filename_component(path ${header} ABSOLUTE)
        get_filename_component(name ${header} NAME)
        set_property(GLOBAL APPEND PROPERTY KQT_PUBLIC_HEADERS "${area}|${path}|${ARG_FORMER_AREA}")
        if(ARG_FORMER_AREA)
            file(CONFIGURE OUTPUT ${kqt_public_include}/KQt/${ARG_FORMER_AREA}/${name}
                CONTENT "#include <KQt/${area}/${name}>\n" @ONLY)
        endif()
    endforeach()
endfunction()
