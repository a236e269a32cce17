// A navigation graph as a 3D model, for map makers who load it over the
// level's geometry in Blender or any glTF viewer: every node a small solid
// coloured by its flags, every link a line, one-way links in a colour of
// their own, and optionally what a conversion took away. Each kind is a
// named part of its own, so a 3D tool can hide it. Positions are the game's
// units; only the axes change, from the game's Z up to glTF's Y up.
#pragma once

#include <vector>

#include "draw/gltf_model.h"
#include "draw/graph_svg.h"
#include "graph/node.h"

// How far each node's solid reaches from the node in every axis, in game
// units: small beside a player's width of 32, so that neighbours 40 to 100
// units apart stay apart and the links between them stay visible.
constexpr float kGltfNodeReach = 6.0f;

// The game's point (x, y, z), Z up, in glTF's axes (Y up, right-handed).
GltfPoint gltfPointOf(const Vec3& game);

// The model of `nodes` and, unless null, `overlay`. Nodes at a position that
// is not finite are left out, with their links and removed links; so are
// deleted nodes whose position is not finite. Parts with nothing to show
// are left out as well.
GltfModel graphGltfModel(const std::vector<Node>& nodes, const SvgOverlay* overlay);
