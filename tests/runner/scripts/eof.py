# SPDX-License-Identifier: BSD-3-Clause
# Never calls stop(): playback runs off the end of the file.
x = 1
