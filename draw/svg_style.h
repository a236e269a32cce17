// The stylesheet at the top of every picture, in its own header so that the
// tests compare the pictures against the very text the drawing writes.
#pragma once

#include <string_view>

// One class per look keeps the markup of a 2048-node graph small. A node's
// fill class is a letter for its kind and a digit for its height level. The
// discs are light so that the dark links drawn over them stand out; lines and
// rings let the pointer through to the disc under them and its hover text.
inline constexpr std::string_view kSvgStyle =
    "<style>\n"
    "text{font:12px sans-serif;fill:#222}\n"
    ".h{font-size:16px;font-weight:bold}\n"
    "circle{stroke:#67707a;stroke-width:.5}\n"
    ".n0{fill:#5d83ab}.n1{fill:#86a8cc}.n2{fill:#b0cbe6}.n3{fill:#d8e6f4}\n"
    ".c0{fill:#4f9a53}.c1{fill:#7dbb80}.c2{fill:#a8d8aa}.c3{fill:#d2eed3}\n"
    ".p0{fill:#8e6bb3}.p1{fill:#a98bcc}.p2{fill:#c6aee0}.p3{fill:#e2d4f1}\n"
    ".k0{fill:#b08a2e}.k1{fill:#cba54b}.k2{fill:#e0c36f}.k3{fill:#f2e0a6}\n"
    ".x{fill:#e0201b}\n"
    ".e{fill:none;stroke:#e0201b;stroke-width:2}\n"
    ".l,.a path,.t,.v,.r,.d,.q,.s{fill:none;stroke-width:1.2}\n"
    ".l,.a,.t,.v,.r{pointer-events:none}\n"
    ".l{stroke:#2f3740}\n"
    ".a path{stroke:#1f5fbf;marker-end:url(#h)}\n"
    "#h path{fill:#1f5fbf;stroke:none}\n"
    ".v{stroke:#6a1b9a;stroke-width:2}\n"
    ".t{stroke:#6a1b9a;stroke-width:2}\n"
    ".r{stroke:#f08c00;stroke-width:2;stroke-dasharray:6 4}\n"
    ".d{stroke:#111;stroke-width:2.5}\n"
    ".q{stroke:#0c8599;stroke-width:2}\n"
    ".s{stroke:#222}\n"
    "</style>\n";
