# SPDX-License-Identifier: BSD-3-Clause
import helpers

helpers.finish_with_total(len('x' * 45))
