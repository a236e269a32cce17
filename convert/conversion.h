// The conversion of one file: a PWF file into a checked, repaired and thinned
// graph file, or a graph file back into a PWF file.
//
// Each call works only on what it is handed (the graph it loads into, the
// settings, the events) and on the files it names, so conversions of
// different files may run side by side, each with a graph of its own.
#pragma once

#include <string>

#include "convert/conversion_events.h"
#include "convert/conversion_result.h"
#include "convert/conversion_settings.h"
#include "graph/graph.h"

// Converts the PWF file at pwfPath into "outputDirectory/<graph name>" (see
// convert/file_names.h). graph is the work area and holds the graph as last
// loaded or repaired afterwards.
ConversionResult convertPwfToGraph(Graph& graph, const std::string& pwfPath,
                                   const std::string& outputDirectory,
                                   const ConversionSettings& settings, ConversionEvents& events);

// Where a conversion writes: the file `name` inside `directory`.
struct OutputFile {
  std::string directory;
  std::string name;
};

// As above, but into the file given, whatever the input's own path.
ConversionResult convertPwfToGraph(Graph& graph, const std::string& pwfPath,
                                   const OutputFile& output, const ConversionSettings& settings,
                                   ConversionEvents& events);

// Converts the graph file at graphPath (relative to the current directory)
// into "outputDirectory/<PWF name>". graph holds the loaded graph afterwards.
ConversionResult convertGraphToPwf(Graph& graph, const std::string& graphPath,
                                   const std::string& outputDirectory, ConversionEvents& events);

// As above, but into the file given, whatever the input's own path.
ConversionResult convertGraphToPwf(Graph& graph, const std::string& graphPath,
                                   const OutputFile& output, ConversionEvents& events);
