// SPDX-License-Identifier: BSD-3-Clause
// Compiled with the include paths of one layer of the library only: a header
// of a layer above it, or a private header of another layer, is not found.
#include KQT_PROBE_HEADER
