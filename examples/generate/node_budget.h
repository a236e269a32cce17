// Fits a floor plan to an exact node count by making room lattices denser or
// sparser and corridor hops shorter or longer, within their spacing bounds,
// then by leaving a few lattice points free (pillars) to land on the count.
#pragma once

#include "examples/generate/floor_plan.h"
#include "examples/generate/map_random.h"

namespace mapgen {

enum class BudgetFit {
  Fits,
  TooManyNodes,  // even at the sparsest spacing the plan has more nodes
  TooFewNodes,   // even at the densest spacing the plan has fewer nodes
};

// Adjusts room lattices, corridor hops and obstacles of `plan` in place.
BudgetFit fitNodeCount(FloorPlan& plan, int target, MapRandom& random);

}  // namespace mapgen
