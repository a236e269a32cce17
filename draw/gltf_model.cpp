/*
 * Builds glTF JSON and its one binary buffer from parts that each name a positions accessor and an
 * indices accessor. addPositions and addIndices append raw 4-byte data to the buffer and record an
 * accessor with its offset and size. json then writes a root node whose children are the parts,
 * and for each part a mesh and a material at the part's own index. Accessors and buffer views are
 * written one to one, so accessor i uses view i.
 */
#include "draw/gltf_model.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/json_escape.h"

namespace {

// The numbers glTF gives its component types and buffer targets.
constexpr int kFloatComponent = 5126;
constexpr int kUnsignedIntComponent = 5125;
constexpr int kVertexTarget = 34962;
constexpr int kIndexTarget = 34963;

void appendPoint(std::string& out, const GltfPoint& point) {
  out += '[' + gltfNumber(point.x) + ',' + gltfNumber(point.y) + ',' + gltfNumber(point.z) + ']';
}

// Items of a JSON array: a comma before all but the first.
void separate(std::string& out, size_t item) {
  if (item > 0) out += ',';
}

}  // namespace

std::string gltfNumber(float value) {
  // The shortest digits of the double that holds the float exactly: a
  // reader of either width gets the float's very value back. Always the C
  // locale's digits, whatever the program's locale.
  char digits[32];
  // Widening to double is exact, so a double reader gets the float itself: 0.1f prints as
  // 0.10000000149011612, while 0.5f prints as just 0.5.
  const auto result = std::to_chars(digits, digits + sizeof(digits), static_cast<double>(value));
  return std::string(digits, result.ptr);
}

int GltfModel::addData(const void* data, size_t size, Accessor accessor) {
  // Every element is 4-byte floats or integers, so each view starts on the
  // 4-byte boundary that glTF asks of vertex and index data.
  accessor.offset = binary_.size();
  accessor.size = size;
  binary_.append(static_cast<const char*>(data), size);
  accessors_.push_back(accessor);
  // The returned index is the accessor's position in accessors_, which json also uses as the
  // number of its buffer view.
  return static_cast<int>(accessors_.size() - 1);
}

int GltfModel::addPositions(const std::vector<GltfPoint>& points) {
  static_assert(sizeof(GltfPoint) == 12, "a glTF position is three packed floats");
  Accessor accessor;
  accessor.count = points.size();
  accessor.positions = true;
  // The bounds start from the first point rather than from a fixed value, so each bound is one of
  // the data's own coordinates.
  accessor.min = accessor.max = points.front();
  for (const GltfPoint& point : points) {
    accessor.min = {std::min(accessor.min.x, point.x), std::min(accessor.min.y, point.y),
                    std::min(accessor.min.z, point.z)};
    accessor.max = {std::max(accessor.max.x, point.x), std::max(accessor.max.y, point.y),
                    std::max(accessor.max.z, point.z)};
  }
  return addData(points.data(), points.size() * sizeof(GltfPoint), accessor);
}

int GltfModel::addIndices(const std::vector<uint32_t>& indices) {
  Accessor accessor;
  accessor.count = indices.size();
  return addData(indices.data(), indices.size() * sizeof(uint32_t), accessor);
}

void GltfModel::addPart(const std::string& name, int positions, int indices, GltfMode mode,
                        GltfColour colour) {
  parts_.push_back(Part{name, positions, indices, mode, colour});
}

std::string GltfModel::json(const std::string& rootName) const {
  std::string out = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"nodix\"},";
  // The scene holds node 0, the root. Part i becomes node i + 1, which is why the children run
  // from 1.
  out += "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],";
  out += "\"nodes\":[{\"name\":\"" + escapeJsonString(rootName) + "\"";
  if (!parts_.empty()) {
    out += ",\"children\":[";
    for (size_t i = 0; i < parts_.size(); ++i) {
      separate(out, i);
      out += std::to_string(i + 1);
    }
    out += ']';
  }
  out += '}';
  for (size_t i = 0; i < parts_.size(); ++i) {
    out += ",{\"name\":\"" + escapeJsonString(parts_[i].name) + "\",\"mesh\":" + std::to_string(i) +
           '}';
  }
  out += ']';
  // With no parts the text ends after the nodes, leaving out meshes, materials, accessors, buffer
  // views and buffers.
  if (parts_.empty()) return out + '}';

  out += ",\"meshes\":[";
  for (size_t i = 0; i < parts_.size(); ++i) {
    const Part& part = parts_[i];
    separate(out, i);
    // Mesh i takes material i, which is the material written at the same index below and named
    // after the part.
    out += "{\"name\":\"" + escapeJsonString(part.name) + "\",\"primitives\":[{\"attributes\":" +
           "{\"POSITION\":" + std::to_string(part.positions) +
           "},\"indices\":" + std::to_string(part.indices) + ",\"material\":" + std::to_string(i) +
           ",\"mode\":" + std::to_string(static_cast<int>(part.mode)) + "}]}";
  }
  out += "],\"materials\":[";
  for (size_t i = 0; i < parts_.size(); ++i) {
    const Part& part = parts_[i];
    separate(out, i);
    // Matte and not metal: the colours of the flags, as flat as the lights allow.
    out += "{\"name\":\"" + escapeJsonString(part.name) +
           "\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[" + gltfNumber(part.colour.red) +
           ',' + gltfNumber(part.colour.green) + ',' + gltfNumber(part.colour.blue) +
           ",1],\"metallicFactor\":0,\"roughnessFactor\":1}}";
  }
  out += "],\"accessors\":[";
  for (size_t i = 0; i < accessors_.size(); ++i) {
    const Accessor& accessor = accessors_[i];
    separate(out, i);
    // Accessors made by addPositions are float VEC3 with bounds; every other accessor is an
    // unsigned-int SCALAR.
    out += "{\"bufferView\":" + std::to_string(i) + ",\"componentType\":" +
           std::to_string(accessor.positions ? kFloatComponent : kUnsignedIntComponent) +
           ",\"count\":" + std::to_string(accessor.count) + ",\"type\":\"" +
           (accessor.positions ? "VEC3" : "SCALAR") + '"';
    if (accessor.positions) {
      out += ",\"min\":";
      appendPoint(out, accessor.min);
      out += ",\"max\":";
      appendPoint(out, accessor.max);
    }
    out += '}';
  }
  out += "],\"bufferViews\":[";
  for (size_t i = 0; i < accessors_.size(); ++i) {
    const Accessor& accessor = accessors_[i];
    separate(out, i);
    // Each view covers exactly its accessor's bytes in buffer 0, and the same flag picks the
    // vertex or index target.
    out += "{\"buffer\":0,\"byteOffset\":" + std::to_string(accessor.offset) +
           ",\"byteLength\":" + std::to_string(accessor.size) +
           ",\"target\":" + std::to_string(accessor.positions ? kVertexTarget : kIndexTarget) + '}';
  }
  out += "],\"buffers\":[{\"byteLength\":" + std::to_string(binary_.size()) + "}]}";
  return out;
}
