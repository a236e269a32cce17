// The stylesheet at the top of every picture, in its own header so that the
// tests compare the pictures against the very text the drawing writes.
#pragma once

#include <string_view>

// One class per look keeps the markup of a 2048-node graph small. A node's
// fill class is a letter for its kind and a digit for its height level.
inline constexpr std::string_view kSvgStyle =
    "<style>\n"
    "text{font:12px sans-serif;fill:#222}\n"
    "circle{stroke:#222;stroke-width:.5}\n"
    ".n0{fill:#2b4c6f}.n1{fill:#3f6f9f}.n2{fill:#6a9bcc}.n3{fill:#a7c8e8}\n"
    ".c0{fill:#2d6a2f}.c1{fill:#43924a}.c2{fill:#6fbf73}.c3{fill:#a9dcab}\n"
    ".p0{fill:#6a3d8f}.p1{fill:#8a5cb8}.p2{fill:#ad86d6}.p3{fill:#d2b9ec}\n"
    ".k0{fill:#8a6100}.k1{fill:#b58300}.k2{fill:#dba72a}.k3{fill:#f0cf75}\n"
    ".x{fill:#e0201b}\n"
    ".e{fill:none;stroke:#e0201b;stroke-width:2}\n"
    ".l,.a path,.t,.r,.d,.s{fill:none;stroke-width:1.2}\n"
    ".l{stroke:#5c6670}\n"
    ".a path{stroke:#1f5fbf;marker-end:url(#h)}\n"
    "#h path{fill:#1f5fbf;stroke:none}\n"
    ".t{stroke:#111;stroke-width:1.5}\n"
    ".r{stroke:#d63384;stroke-dasharray:6 4}\n"
    ".d{stroke:#d63384;stroke-width:2}\n"
    ".s{stroke:#222}\n"
    "</style>\n";
