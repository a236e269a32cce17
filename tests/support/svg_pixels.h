// Pixels of graph pictures as a real renderer draws them: rsvg-convert turns
// the SVG into a PNG and tests/support/png_pixels.py reads colours back. The
// picture's own text says where a node's disc lies on the page.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

struct Pixel {
  int x;
  int y;
};

// Colours of pixels of a PNG file, as "rrggbb"; empty when they could not
// be read.
std::vector<std::string> pngColours(const std::filesystem::path& png,
                                    const std::vector<Pixel>& at);

// rsvg-convert of `svg` into `png`, with `options` before the file names
// (a zoom, a page and offsets to cut out a part).
ProcessResult renderSvg(const std::filesystem::path& svg, const std::filesystem::path& png,
                        const std::vector<std::string>& options = {});

// Where the disc of node `node` lies on the page of a picture: its panel's
// offset plus the circle's centre, and its radius; found false when the
// picture draws no disc with that number.
struct DiscOnPage {
  bool found = false;
  double x = 0.0;
  double y = 0.0;
  double radius = 0.0;
};
DiscOnPage discOnPage(const std::string& svg, int node);

// True when python3 and rsvg-convert are both on PATH.
bool pixelToolsInstalled();
