// Several names for one command: `nodix -V a.graph b.graph`. Every command
// that works on one name is applied to each name in turn.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The option's own text, then every positional word in command-line order.
std::vector<std::string> commandNames(const std::string& first,
                                      const std::vector<std::string>& positional);

using NameCommand = std::function<int(const std::string& name)>;

// Runs the command on every name in order, also after one failed; 0 when
// every run answered 0, otherwise the last other answer.
int runOnEveryName(const std::vector<std::string>& names, const NameCommand& command);
