// The names converted files get.
#pragma once

#include <string>

// "maps/map1.pwf" -> "maps/map1.graph". Only the file name's own extension is
// replaced; a path whose file name has none gets ".graph" appended.
std::string graphNameForPwf(const std::string& pwfPath);

// Every "graph" in the path becomes "pwf": "maps/map1.graph" -> "maps/map1.pwf".
std::string pwfNameForGraph(const std::string& graphPath);

// A graph's picture lies beside it: "maps/map1.graph" -> "maps/map1.graph.svg".
std::string pictureNameForGraph(const std::string& graphPath);

// And its viewer: "maps/map1.graph" -> "maps/map1.graph.html".
std::string viewerNameForGraph(const std::string& graphPath);
// A graph's 3D model lies beside it: "maps/map1.graph" -> "maps/map1.graph.glb".
std::string modelNameForGraph(const std::string& graphPath);

// The last component of a path: "maps/map1.pwf" -> "map1.pwf".
std::string fileNameOf(const std::string& path);
