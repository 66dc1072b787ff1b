// SPDX-License-Identifier: BSD-3-Clause
#pragma once

class KQDesignViewTree;

// Fills a design view tree with a generated board: `components` parts of
// each kind (C, R, U) with their pins, nets, electrical nets and, depending
// on the variant, busses or power nets, differential pairs and inductors.
// The variant has other categories and more parts sorting before R, so that
// every row of a recording made on the standard design moves.
void generateDesign(KQDesignViewTree *tree, int components, bool variant);
