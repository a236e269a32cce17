// STUB until camp-direction repair lands.
#include "repair/camp_directions.h"
void repairCampDirections(Node&) {}
