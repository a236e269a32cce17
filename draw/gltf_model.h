// A glTF 2.0 model built part by part: each part is one named node of the
// scene with one mesh of one primitive, drawn in one flat colour, so that a
// 3D tool lists the parts by name and shows or hides them one by one. All the
// data goes into the model's single binary buffer, one view for each
// accessor. This is the small piece of glTF the graph pictures need, kept
// apart from what they draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A point in glTF's own axes: +Y up, right-handed, +Z towards the viewer.
struct GltfPoint {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// A colour as glTF takes it: linear, each channel from 0 to 1.
struct GltfColour {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

enum class GltfMode { Lines = 1, Triangles = 4 };

class GltfModel {
 public:
  // Each returns the index that the parts refer to.

  // REQUIRES: `points` is not empty and every coordinate is finite: glTF
  // demands the bounds of positions, which are only meaningful then.
  int addPositions(const std::vector<GltfPoint>& points);
  // REQUIRES: `indices` is not empty and each index names a point of the
  // positions it will be drawn with.
  int addIndices(const std::vector<uint32_t>& indices);
  // The part's material is its own, named as the part.
  void addPart(const std::string& name, int positions, int indices, GltfMode mode,
               GltfColour colour);

  // The glTF JSON text, in which the binary buffer is the one a .glb file
  // carries beside it. The scene holds one node, named `rootName`, whose
  // children are the parts.
  std::string json(const std::string& rootName) const;
  const std::string& binary() const { return binary_; }

 private:
  struct Accessor {
    size_t offset = 0;
    size_t size = 0;
    size_t count = 0;
    bool positions = false;
    GltfPoint min;
    GltfPoint max;
  };
  struct Part {
    std::string name;
    int positions = 0;
    int indices = 0;
    GltfMode mode = GltfMode::Triangles;
    GltfColour colour;
  };

  int addData(const void* data, size_t size, Accessor accessor);

  std::string binary_;
  std::vector<Accessor> accessors_;
  std::vector<Part> parts_;
};

// A float as JSON text that reads back as exactly that float, also when the
// reader keeps it as a double: bounds are compared with the data's values.
// REQUIRES: `value` is finite.
std::string gltfNumber(float value);
