// The commands of the program, one function each, called by main's dispatch
// with what they use. Each answers the exit status of its run: 0, or 254
// when anything asked for failed.
#pragma once

#include <string>
#include <vector>

#include "app/console.h"
#include "app/run_options.h"
#include "app/run_summary.h"

// -V and -I: one line of JSON on standard output, never logged.
int checkGraph(const std::string& file);
int infoGraph(const std::string& file);

// -S: writes "file.svg", a picture of the graph file; 254 when the file does
// not load or the picture cannot be written.
int drawGraph(Console& console, const std::string& file);

// -H: writes "file.html", the interactive viewer of the graph file; 254 as
// for -S.
int viewGraph(Console& console, const std::string& file);
// -G: writes "file.glb", a 3D model of the graph file; 254 as for -S.
int modelGraph(Console& console, const std::string& file);

// -C: PWF and graph files and whole directories, named one after another,
// with one summary of outcomes at the end; the status comes from the summary.
int convertNames(const RunOptions& options, Console& console, RunSummary& summary,
                 const std::vector<std::string>& names);

// -D and -U, one name each.
int downloadGraph(const RunOptions& options, const std::string& name);
int uploadGraph(const RunOptions& options, const std::string& file);

// -L: one CREDITS.md for all the directories.
int generateCredits(Console& console, const std::vector<std::string>& directories);
