// How files are converted. The application fills this once from the command
// line; the conversion reads nothing else.
#pragma once

struct ConversionSettings {
  // Turn the camp points of PWF nodes into view angles.
  bool fixCampDirections = true;
  // Thin out a graph that was consistent as read (a repaired one always is).
  bool removeUselessConnections = true;
  // Write a JSON companion beside every graph file saved.
  bool writeJson = false;
  // Draw an SVG picture beside every graph file saved, with what the
  // conversion took out of the graph.
  bool writeSvg = false;
  // Write the HTML viewer beside every graph file saved, with the same.
  bool writeHtml = false;
  // Write a 3D model (binary glTF) beside every graph file saved, with the
  // same changes as the SVG picture.
  bool writeGltf = false;
};
