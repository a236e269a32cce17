#pragma once

#include "graph/node.h"

// Turns the two PWF camp points of a node into quantised view angles.
void repairCampDirections(Node& node);
