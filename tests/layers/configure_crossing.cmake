# SPDX-License-Identifier: BSD-3-Clause
# Configures the `crossing` tree in an empty folder (a cache left by an
# earlier run would keep that run's generator); what CMake says is the
# test's output.
#
# Inputs: SOURCE, BINARY, GENERATOR, LAYER_SOURCES (cmake/KQtLayerSources.cmake).
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
    -DKQT_LAYER_SOURCES=${LAYER_SOURCES})
