// The legend strip under a graph picture, and the marks that the picture and
// the legend draw alike.
#pragma once

#include "draw/svg_text.h"
#include "draw/svg_view.h"

// Explains every colour and mark of the picture, with a scale bar; the marks
// of a conversion's changes only when the picture shows them.
void writeSvgLegend(SvgText& out, const SvgView& view, bool withChanges);

// The path data of a deleted node's cross centred on `centre`.
void writeCrossPath(SvgText& out, const SvgPoint& centre);
