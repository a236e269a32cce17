// Writes generated maps as PWF and graph files. The one place where the
// generator calls the program's own savers and camp-direction conversion.
#pragma once

#include <string>
#include <vector>

#include "graph/node.h"

namespace mapgen {

// REQUIRES: 1 <= nodes.size() <= kMaxPwfNodes. Camp spots keep their two
// points, as PWF files hold them.
bool writePwfFile(const std::string& path, const std::vector<Node>& nodes,
                  const std::string& mapName, const std::string& author);

// REQUIRES: 1 <= nodes.size() <= kMaxNodes. Camp points become view angles,
// as a conversion from PWF leaves them; the author goes into the extension
// header.
bool writeGraphFile(const std::string& directory, const std::string& fileName,
                    const std::vector<Node>& nodes, const std::string& author);

}  // namespace mapgen
